# Cells and tables as the plug-in prints them, for the curl and jq side of the benchmark.

# A time in words relative to now ("3 hours ago"), by the plug-in's rows: the first bound the
# distance is below gives the phrase, counted in whole units.
def ago:
  ((now | floor) - (sub("\\.[0-9]*Z$"; "Z") | fromdateiso8601)) as $d
  | [[1, "now", 0], [2, "1 second ago", 0], [60, "%d seconds ago", 1],
     [120, "1 minute ago", 0], [3600, "%d minutes ago", 60], [7200, "1 hour ago", 0],
     [86400, "%d hours ago", 3600], [172800, "1 day ago", 0], [604800, "%d days ago", 86400],
     [1209600, "1 week ago", 0], [2592000, "%d weeks ago", 604800],
     [5184000, "1 month ago", 0], [31104000, "%d months ago", 2592000],
     [46656000, "1 year ago", 0], [62208000, "2 years ago", 0],
     [1150848000, "%d years ago", 31104000]]
  | (map(select($d < .[0])) | first) as $row
  | if $row == null then "a long while ago"
    elif $row[2] == 0 then $row[1]
    else $row[1] | sub("%d"; $d / $row[2] | floor | tostring)
    end;

# A reference in a list: its name, "(", the first eight characters of its ID and "-.)".
def short: if . == null then "-" else "\(.name // "")(\(.id // "" | .[0:8])-.)" end;

# A text, or "-" when it is empty.
def dash: if . == null or . == "" then "-" else . end;

def pad($n): if $n > 0 then " " * $n else "" end;

# Rows (arrays of texts) under `headers`, one output per line: every column as wide as its widest
# cell, three blanks after each, the last column not padded. (One text of all lines would take
# jq's join, which is quadratic.)
def table($headers):
  . as $rows
  | ($headers | length) as $columns
  | [range(0; $columns) as $i | [$headers[$i], $rows[][$i]] | map(length) | max] as $width
  | ($headers, $rows[])
  | . as $row
  | [range(0; $row | length) as $i
     | $row[$i] + (if $i + 1 < $columns then pad($width[$i] - ($row[$i] | length)) else "" end)
       + "   "]
  | join("") + "\n";
