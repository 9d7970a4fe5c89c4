# The plug-in's "instances" table from the pages of GET /v1/instances.
include "table";

[.[].instances[]
 | [.id, .name,
    (if .primary_network_interface then .primary_network_interface.primary_ipv4_address // ""
     else "-" end),
    (if .profile then .profile.name // "" else "-" end),
    (.image | short), (.created_at | ago), .status // "", (.vpc | short),
    (if .zone then .zone.name // "" else "-" end),
    (.bandwidth // 0 | tostring), (.resource_group | short)]]
| table(["ID", "Name", "Address", "Profile", "Image", "Created", "Status", "VPC", "Zone",
         "Bandwidth", "Resource Group"])
