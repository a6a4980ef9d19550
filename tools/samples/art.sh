# Sourced by the generators that draw a title's pictures from SVG: plain
# shapes and gradients rendered by rsvg-convert, which writes no time chunk,
# so a run writes the same bytes every time. Parts live in tools/samples/art/;
# each is a whole SVG whose first line is its <svg> tag with a viewBox, so it
# can be viewed alone and set into a picture as a nested <svg>. The scripts
# that add looks to a skin without drawing take its visuals_into too.
# shellcheck shell=bash
script_needs rsvg-convert
art_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/art

# svg_png SVG OUT [W H]: renders an SVG file to a PNG of W x H (default: its own size).
svg_png() {
  local size=()
  [ $# -lt 4 ] || size=(-w "$3" -h "$4")
  rsvg-convert "${size[@]}" -f png -o "$2" "$1"
}

# part NAME X Y W H: the art part NAME.svg placed in the box X,Y W x H.
part() {
  local file="$art_dir/$1.svg"
  [ -f "$file" ] || { echo "no art part $1" >&2; return 1; }
  sed -e '1s# width="[^"]*"##; 1s# height="[^"]*"##' -e "1s#<svg #<svg x=\"$2\" y=\"$3\" width=\"$4\" height=\"$5\" #" "$file"
}

# picture OUT W H SHAPES...: one PNG of W x H from SVG shapes (text, or
# the output of part), painted in order.
picture() {
  local out=$1 w=$2 h=$3 svg
  shift 3
  svg=$(mktemp --suffix=.svg)
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$w\" height=\"$h\" viewBox=\"0 0 $w $h\">"
    printf '%s\n' "$@"
    echo '</svg>'
  } > "$svg"
  svg_png "$svg" "$out"
  rm -f "$svg"
}

# face W H FILL RIM [RADIUS]: a rounded button face filling W x H with a
# rim of 3 px; the middle is flat FILL, the colour the tests read a state by.
face() {
  local r=${5:-10}
  echo "<rect x=\"1.5\" y=\"1.5\" width=\"$(( $1 - 3 ))\" height=\"$(( $2 - 3 ))\" rx=\"$r\" fill=\"$3\" stroke=\"$4\" stroke-width=\"3\"/>"
}

# ring W H COLOUR: the focus ring, drawn over a face of the same size.
ring() {
  echo "<rect x=\"2.5\" y=\"2.5\" width=\"$(( $1 - 5 ))\" height=\"$(( $2 - 5 ))\" rx=\"10\" fill=\"none\" stroke=\"$3\" stroke-width=\"5\"/>"
}

# medal SIZE RIM RIBBON FACE: a medal on its ribbon; the rim is a flat ring
# of colour RIM around a FACE centre with a star.
medal() {
  local s=$1 c=$(( $1 / 2 ))
  local r=$(( $1 * 3 / 8 ))
  cat <<SVG
<path d="M $(( c - r / 2 )) 0 L $(( c - r )) $(( c - r / 2 )) L $c $(( c - r / 4 )) Z" fill="$3"/>
<path d="M $(( c + r / 2 )) 0 L $(( c + r )) $(( c - r / 2 )) L $c $(( c - r / 4 )) Z" fill="$3"/>
<circle cx="$c" cy="$(( c + s / 16 ))" r="$r" fill="$2"/>
<circle cx="$c" cy="$(( c + s / 16 ))" r="$(( r * 2 / 3 ))" fill="$4"/>
<path transform="translate($c $(( c + s / 16 ))) scale($(( r / 3 )))" d="M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z" fill="$2"/>
SVG
}

# Text elements of a look, in the title's font. TextStyle 0x1410 (5136) is
# one line, centred both ways in the element's box; 0x1400 (5120) wraps.
# label ID X Y W H SIZE COLOUR [STYLE]: a text presenter, which its control or box fills.
label() {
  echo "<XuiTextPresenter><Properties><Id>$1</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>$5</Height><TextColor>$7</TextColor><PointSize>$6</PointSize><Font>ZOVirevuDode</Font><TextStyle>${8:-5136}</TextStyle></Properties></XuiTextPresenter>"
}
# caption ID X Y W H SIZE COLOUR TEXT: a text that shows its own words.
caption() {
  echo "<XuiText><Properties><Id>$1</Id><Position>$2,$3,0</Position><Width>$4</Width><Height>$5</Height><Text>$8</Text><TextColor>$7</TextColor><PointSize>$6</PointSize><Font>ZOVirevuDode</Font><TextStyle>5136</TextStyle></Properties></XuiText>"
}

# empty_skin FILE ID: a skin file of no looks, for a scene whose looks are
# all in the default skin.
empty_skin() {
  printf '<XuiCanvas version="000c">\n  <Properties><Id>%s</Id></Properties>\n</XuiCanvas>\n' "$2" > "$1"
}

# visuals_into SKIN VISUALS: puts the XuiVisual elements of VISUALS into the
# skin file, each in place of the visual of the same id, else at the end.
visuals_into() {
  python3 - "$1" "$2" <<'PY'
import re, sys
path, visuals = sys.argv[1], sys.argv[2]
text = open(path).read()
pattern = re.compile(r"[ \t]*<XuiVisual>\s*<Properties><Id>([^<]+)</Id>.*?</XuiVisual>\n?", re.S)
def ids(s):
    out = {}
    for m in pattern.finditer(s):
        out[m.group(1)] = m
    return out
new = ids(visuals)
old = ids(text)
for name, m in sorted(new.items(), key=lambda kv: -old[kv[0]].start() if kv[0] in old else 0):
    if name in old:
        o = old[name]
        text = text[:o.start()] + m.group(0) + text[o.end():]
for name, m in new.items():
    if name not in old:
        end = text.rindex("</XuiCanvas>")
        text = text[:end] + m.group(0).rstrip() + "\n" + text[end:]
open(path, "w").write(text)
PY
}
