# Sourced by deps.sh (and by its test): where the machine's own Debian main archive is,
# read from its apt sources, so the non-free sources file points at the same archive (a
# local mirror stays in use) with the same Signed-By (apt refuses one origin with two).

# apt_main_source CODENAME [APT_DIR]
# Prints the first URI of the first enabled "deb" entry of the release itself (not its
# -updates or -security suites) whose components include main, in apt's reading order
# (sources.list, then sources.list.d/*.list and *.sources by name); then, when that entry
# names one, its Signed-By value (an inline key keeps its continuation lines). Returns 1
# when there is none.
apt_main_source() {
  local codename=$1 etc=${2:-/etc/apt} f
  local files=()
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for f in "$etc"/sources.list.d/*; do
    case $f in *.list | *.sources) [ -f "$f" ] && files+=("$f") ;; esac
  done
  for f in "${files[@]}"; do
    case $f in
      *.sources) _apt_deb822_main "$codename" "$f" && return 0 ;;
      *) _apt_oneline_main "$codename" "$f" && return 0 ;;
    esac
  done
  return 1
}

# "deb [options] URI suite component...", comments from "#".
_apt_oneline_main() {
  awk -v rel="$1" '
    { sub(/#.*/, "") }
    $1 == "deb" {
      i = 2; key = ""
      if ($2 ~ /^\[/) {
        opts = ""
        while (i <= NF) { opts = opts " " $i; if ($(i++) ~ /\]$/) break }
        gsub(/[][]/, " ", opts)
        n = split(opts, o, " ")
        for (j = 1; j <= n; j++) if (tolower(o[j]) ~ /^signed-by=/) key = substr(o[j], 11)
      }
      if ($i ~ /^cdrom:/ || $(i + 1) != rel) next
      for (j = i + 2; j <= NF; j++) if ($j == "main") { print $i; if (key != "") print key; found = 1; exit }
    }
    END { exit found ? 0 : 1 }' "$2"
}

# deb822 stanzas separated by blank lines; field names are case-insensitive.
_apt_deb822_main() {
  awk -v rel="$1" '
    function reset() { types = uris = suites = comps = key = field = ""; enabled = 1 }
    function flush() {
      s = " " suites " "; c = " " comps " "; t = " " types " "
      if (enabled && t ~ / deb / && uris != "" && uris !~ /^cdrom:/ && index(s, " " rel " ") && c ~ / main /) {
        print uris; if (key != "") print key; found = 1; exit
      }
      reset()
    }
    BEGIN { reset() }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (field == "signed-by") key = key "\n" $0; next }
    {
      field = tolower($0); sub(/:.*/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); gsub(/[ \t]+/, " ", value); sub(/ $/, "", value)
      if (field == "types") types = value
      else if (field == "uris") { split(value, u, " "); uris = u[1] }
      else if (field == "suites") suites = value
      else if (field == "components") comps = value
      else if (field == "enabled") enabled = tolower(value) != "no"
      else if (field == "signed-by") key = value
    }
    END { if (!found) flush(); exit found ? 0 : 1 }' "$2"
}

# nonfree_sources CODENAME [APT_DIR]
# The deb822 text of the non-free sources file for the release; returns 1 (printing
# nothing) when the machine has no main source of it. A Signed-By is written only when
# the main entry has one: a different value for the same archive makes apt fail.
nonfree_sources() {
  local found uri key
  found=$(apt_main_source "$@") || return 1
  uri=${found%%$'\n'*}
  key=""
  [ "$found" != "$uri" ] && key=${found#*$'\n'}
  echo "Types: deb"
  echo "URIs: ${uri}"
  echo "Suites: $1 $1-updates"
  echo "Components: non-free"
  if [ -n "$key" ]; then printf 'Signed-By: %s\n' "$key"; fi
}
