# The plug-in's "vpcs" table from the pages of GET /v1/vpcs.
include "table";

[.[].vpcs[]
 | [.id, .name, (if .is_default then "yes" else "no" end), (.created_at | ago), .status // "",
    (.resource_group | short)]]
| table(["ID", "Name", "Default", "Created", "Status", "Resource Group"])
