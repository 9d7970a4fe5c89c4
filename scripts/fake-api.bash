# Sourced by scripts/demo and scripts/bench: the fake VPC API on 127.0.0.1 and a host
# configuration logged in to it. Needs `fake` (the velmora-fake-server binary) and `home` (a
# temporary folder) set by the caller.

fake_pid=""

# Starts the fake server with these arguments on a port the system picks, and sets fake_port,
# and with --tls fake_ca, the authority to trust.
fake_start() {
  local out="$home/fake.$$.out"
  : >"$out"
  "$fake" "$@" >"$out" &
  fake_pid=$!
  fake_port=""
  fake_ca=""
  # A server with many generated records takes a moment to make them.
  for _ in $(seq 1200); do
    fake_port=$(sed -n 1p "$out")
    fake_ca=$(sed -n 2p "$out")
    if [ -n "$fake_port" ] && { [[ " $* " != *" --tls "* ]] || [ -n "$fake_ca" ]; }; then
      return 0
    fi
    kill -0 "$fake_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the fake server did not start" >&2
  return 1
}

# The fake VPC API, with these arguments after --api.
fake_api_start() { fake_start --api "$@"; }

fake_api_stop() {
  if [ -n "$fake_pid" ]; then
    kill "$fake_pid" 2>/dev/null || true
    wait "$fake_pid" 2>/dev/null || true
    fake_pid=""
  fi
}

b64url() { base64 -w0 | tr '+/' '-_' | tr -d '='; }

# A login as the host leaves it: an IAM token whose middle part names the user.
fake_token="Bearer $(printf '{"alg":"RS256","typ":"JWT"}' | b64url).$(
  printf '{"email":"user@example.com","exp":4102444800}' | b64url).fake-signature"

# Writes the host configuration of user@example.com in account ACME, region-a, and exports
# what the host sets when it starts the plug-in for "nimbrel vx-ng ...". The API endpoint is
# set by fake_api_endpoint.
fake_api_login() {
  mkdir -p "$home/config"
  cat >"$home/config/config.json" <<JSON
{
  "CloudType": "public",
  "Region": "region-a",
  "IAMToken": "$fake_token",
  "Account": {"GUID": "a1b2c3d4e5f60718293a4b5c6d7e8f90", "Name": "ACME", "Owner": "user@example.com"},
  "ResourceGroup": {"GUID": "4f8a2c1e9b7d4a6f8e2c1b3a5d7f9e0c", "Name": "Default", "State": "ACTIVE",
                    "Default": true, "QuotaID": ""}
}
JSON
  chmod 600 "$home/config/config.json"
  export HOME=$home NIMBREL_HOME=$home NIMBREL_CONFIG_HOME=$home/config NIMBREL_CLI=nimbrel
  export NIMBREL_PLUGIN_NAMESPACE=vx-ng NIMBREL_COLOR=false NIMBREL_TRACE=false LANG=en_US.UTF-8
}

# Points the plug-in at the fake API that runs now.
fake_api_endpoint() {
  local scheme=http
  [ -z "$fake_ca" ] || scheme=https
  export NIMBREL_VX_NG_API_ENDPOINT=$scheme://127.0.0.1:$fake_port
}

# The commands that show the sample account, as scripts/demo runs them and as the release files
# are compared by: each its arguments, what it reads on standard input and a note for the demo.
fake_api_tour=(
  "images||"
  "image 7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a6b||"
  "instances||"
  "instances --json||every record of every page"
  "instance 0717a1b2-c3d4-4e5f-8a6b-7c8d9e0f1a2b||"
  "instance-network-interfaces 0717a1b2-c3d4-4e5f-8a6b-7c8d9e0f1a2b||"
  "keys||"
  "key-delete 636f6d6d-6f6e-4b65-9a00-000000000001|n|answered n"
  "zones region-a||"
  "vpcs||"
  "subnet 5e7c9a1b-3d5f-4b7a-9c1e-2f4a6b8c0d1e||"
  "image does-not-exist||the API's error document, as the user sees it"
)
