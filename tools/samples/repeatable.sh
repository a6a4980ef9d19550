# Sourced by the generators: their output is committed, so one script run twice
# must write the same bytes (no PNG time chunks, no random dither).
export SOX_OPTS=-R
convert() {
  local n=$#
  command convert "${@:1:n-1}" -define png:exclude-chunks=date,time "${!n}"
}
