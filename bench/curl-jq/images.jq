# The plug-in's "images" table from the pages of GET /v1/images.
include "table";

[.[].images[]
 | [.id, .name, (.format | dash),
    (if .operating_system
     then "\(.operating_system.name // "") (\(.operating_system.version // ""))" else "-" end),
    .architecture // "", (.created_at | ago), .status // "", .visibility // ""]]
| table(["ID", "Name", "Format", "OS", "Arch", "Created", "Status", "Visibility"])
