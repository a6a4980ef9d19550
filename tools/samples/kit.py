#!/usr/bin/env python3
"""The game kit's drawings, one SVG picture each on standard output; kit.sh
renders them. Every title's games share them: buttons with an icon and a
word, the result cards, the tutorial card with its hand, the countdown
pictures and the time bar. Each keeps a flat region of its state colour (a
card's rim, a tutorial's margin, a countdown card's corner) where a test
reads which state is on screen.

  kit.py button W H KIND [WORD] [--pressed]
  kit.py card W H win|lose FILL TITLE LINE
  kit.py tutorial GESTURE FILL WORDS [THING.svg]  (GESTURE tap, drag or hold)
  kit.py count W H FILL 3|2|1|go
  kit.py bar W H track|fill
  kit.py intro FILL TITLE PICTURE.svg     (a game's intro or outro page)
  kit.py badge W H                        (the "New Badge" ribbon)
  kit.py menu W H PICTURE.svg             (a game's picture on the reader's menu)
"""
import html
import sys

INK = "#3a2414"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'

# Per button kind: its word, its face and the face's lower shade.
KINDS = {
    "start": ("Start", "#7cc94a", "#5ea735"),
    "ok": ("OK", "#7cc94a", "#5ea735"),
    "retry": ("Retry", "#ffc83d", "#e9a91c"),
    "continue": ("Continue", "#6cc3f0", "#3f9fd6"),
    "exit": ("Exit", "#f58a7a", "#dc6252"),
    "quit": ("Quit", "#f58a7a", "#dc6252"),
    "skip": ("Skip", "#c9a6f0", "#a47fd6"),
    "undo": ("Undo", "#9ad0f5", "#6fb2e0"),
    "clear": ("Clear", "#e3c4f5", "#c79ee6"),
}

# Icons in a box of -1..1, drawn in ink.
ICONS = {
    "start": '<path d="M-0.55,-0.85 L0.85,0 L-0.55,0.85 Z" fill="{c}"/>',
    "skip": '<path d="M-0.95,-0.75 L0,0 L-0.95,0.75 Z M0,-0.75 L0.95,0 L0,0.75 Z" fill="{c}"/>',
    "continue": '<path d="M-0.9,-0.22 L0.15,-0.22 L0.15,-0.7 L0.95,0 L0.15,0.7 L0.15,0.22 L-0.9,0.22 Z" fill="{c}"/>',
    "exit": '<path d="M-0.65,-0.65 L0.65,0.65 M0.65,-0.65 L-0.65,0.65" stroke="{c}" stroke-width="0.38" stroke-linecap="round"/>',
    "ok": '<path d="M-0.75,0.02 L-0.22,0.58 L0.8,-0.62" fill="none" stroke="{c}" stroke-width="0.34" stroke-linecap="round" stroke-linejoin="round"/>',
    "retry": '<path d="M0.62,-0.42 A0.72,0.72 0 1 0 0.72,0.28" fill="none" stroke="{c}" stroke-width="0.28" stroke-linecap="round"/>'
             '<path d="M0.2,-0.78 L0.98,-0.92 L0.82,-0.12 Z" fill="{c}"/>',
    "undo": '<g transform="scale(-1 1)"><path d="M0.62,-0.42 A0.72,0.72 0 1 0 0.72,0.28" fill="none" stroke="{c}" stroke-width="0.28" stroke-linecap="round"/>'
            '<path d="M0.2,-0.78 L0.98,-0.92 L0.82,-0.12 Z" fill="{c}"/></g>',
    "quit": '<rect x="-0.85" y="-0.9" width="0.95" height="1.8" rx="0.12" fill="none" stroke="{c}" stroke-width="0.22"/>'
            '<path d="M-0.2,0 L0.6,0" stroke="{c}" stroke-width="0.26" stroke-linecap="round"/>'
            '<path d="M0.45,-0.38 L0.98,0 L0.45,0.38 Z" fill="{c}"/>',
    "clear": '<path d="M-0.55,-0.42 L0.55,-0.42 L0.45,0.9 L-0.45,0.9 Z" fill="{c}"/>'
             '<path d="M-0.8,-0.62 L0.8,-0.62 M-0.2,-0.62 L-0.2,-0.85 L0.2,-0.85 L0.2,-0.62" fill="none" stroke="{c}" stroke-width="0.2" stroke-linecap="round"/>',
}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + body + "\n</svg>\n")


def text(x, y, size, words, colour=INK, anchor="middle"):
    # The baseline a little below the middle of the line: the words sit centred on y.
    return (f'<text x="{x:.1f}" y="{y + size * 0.36:.1f}" {FONT} font-size="{size:.1f}" fill="{colour}" '
            f'text-anchor="{anchor}">{html.escape(words)}</text>')


def fit(words, width, most):
    """The font size at which the words fill at most `width` pixels."""
    return max(6.0, min(most, width / (0.66 * max(1, len(words)))))


def icon(kind, cx, cy, size, colour=INK):
    return f'<g transform="translate({cx:.1f} {cy:.1f}) scale({size / 2:.2f})">' + ICONS[kind].format(c=colour) + "</g>"


def rounded(x, y, w, h, r, fill, stroke=INK, width=3):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"/>'


def button(w, h, kind, word=None, pressed=False):
    default, face, shade = KINDS[kind]
    word = word or default
    r = min(12, h // 3)
    body = [f'<clipPath id="f"><rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}"/></clipPath>',
            f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="{face}"/>',
            # Two tones: the lower part of the face in its shade, a light gloss on top.
            f'<rect x="0" y="{h * 0.62:.1f}" width="{w}" height="{h}" fill="{shade}" clip-path="url(#f)"/>',
            f'<rect x="{r / 2 + 3:.1f}" y="4" width="{w - r - 6:.1f}" height="{max(2, h // 7)}" rx="{max(1, h // 14)}" fill="#ffffff" fill-opacity="0.45"/>',
            rounded(1.5, 1.5, w - 3, h - 3, r, "none")]
    dy = 2 if pressed else 0
    if h <= 30 and w < 2.4 * h:
        body.append(icon(kind, w / 2, h / 2 + dy, h * 0.55))
    elif w >= 1.8 * h or h <= 30:
        # The icon on the left, the word beside it.
        isz = h * (0.5 if len(word) < 6 else 0.36)
        size = fit(word, w - isz - 16, h * 0.46)
        total = isz + 6 + 0.68 * size * len(word)
        left = (w - total) / 2
        body.append(icon(kind, left + isz / 2, h / 2 + dy, isz))
        body.append(text(left + isz + 6, h / 2 + dy, size, word, anchor="start"))
    else:
        # The icon above the word.
        isz = h * 0.4
        size = fit(word, w - 10, h * 0.3)
        body.append(icon(kind, w / 2, h * 0.36 + dy, isz))
        body.append(text(w / 2, h * 0.76 + dy, size, word))
    if pressed:
        body.append(f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="#000000" fill-opacity="0.28"/>')
    return svg(w, h, "\n".join(body))


STAR = "M0,-1 L0.29,-0.4 L0.95,-0.31 L0.47,0.15 L0.59,0.81 L0,0.5 L-0.59,0.81 L-0.47,0.15 L-0.95,-0.31 L-0.29,-0.4 Z"


def star(cx, cy, r):
    return (f'<path transform="translate({cx} {cy}) scale({r})" d="{STAR}" fill="#ffe14d" stroke="{INK}" stroke-width="{3 / r:.3f}" stroke-linejoin="round"/>'
            f'<path transform="translate({cx - r * 0.2:.1f} {cy - r * 0.25:.1f}) scale({r * 0.3:.1f})" d="{STAR}" fill="#fff8c8"/>')


def gentle_face(cx, cy, r):
    # A round, calm face: closed eyes, a small soft smile, rosy cheeks.
    return "".join([
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffd9a8" stroke="{INK}" stroke-width="3"/>',
        f'<circle cx="{cx - r * 0.5:.1f}" cy="{cy + r * 0.25:.1f}" r="{r * 0.16:.1f}" fill="#f7a7a0"/>',
        f'<circle cx="{cx + r * 0.5:.1f}" cy="{cy + r * 0.25:.1f}" r="{r * 0.16:.1f}" fill="#f7a7a0"/>',
        f'<path d="M{cx - r * 0.55:.1f},{cy - r * 0.15:.1f} q{r * 0.2:.1f},{r * 0.18:.1f} {r * 0.4:.1f},0 '
        f'M{cx + r * 0.15:.1f},{cy - r * 0.15:.1f} q{r * 0.2:.1f},{r * 0.18:.1f} {r * 0.4:.1f},0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>',
        f'<path d="M{cx - r * 0.25:.1f},{cy + r * 0.42:.1f} q{r * 0.25:.1f},{r * 0.16:.1f} {r * 0.5:.1f},0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>',
    ])


def card(w, h, kind, fill, title, line):
    # The card's rim is its flat state colour; the words stand on a light panel.
    body = [rounded(1.5, 1.5, w - 3, h - 3, 14, fill),
            rounded(8, 16, w - 16, h - 24, 10, "#fffaf0", width=2)]
    r = (h - 32) * 0.4
    cx = 8 + 8 + r
    cy = 16 + (h - 24) / 2
    body.append(star(cx, cy, r) if kind == "win" else gentle_face(cx, cy, r * 0.92))
    left = cx + r + 8
    room = w - 16 - left
    body.append(text(left + room / 2, cy - (h - 24) * 0.2, fit(title, room, 22), title))
    body.append(text(left + room / 2, cy + (h - 24) * 0.24, fit(line, room, 16), line))
    return svg(w, h, "\n".join(body))


def hand(x, y, scale=1.0):
    """A pointing hand whose fingertip is at (x, y), the hand below it."""
    return (f'<g transform="translate({x} {y}) scale({scale}) rotate(-12)" stroke="{INK}" stroke-width="3" stroke-linejoin="round">'
            '<rect x="-8" y="-2" width="16" height="46" rx="8" fill="#ffd9b3"/>'
            '<rect x="-12" y="30" width="48" height="44" rx="15" fill="#ffd9b3"/>'
            '<path d="M8,36 q6,-8 12,0 M20,38 q6,-8 12,0" fill="none"/>'
            '<ellipse cx="-12" cy="50" rx="9" ry="15" transform="rotate(-25 -12 50)" fill="#ffd9b3"/>'
            '<rect x="-10" y="70" width="44" height="16" rx="4" fill="#5aa0e6"/>'
            '</g>')


def nested(path, x, y, w, h):
    """A whole SVG file set into the box x, y, w x h."""
    head, rest = open(path).read().split("\n", 1)
    head = head.replace(' width="', ' data-w="').replace(' height="', ' data-h="')
    return head.replace("<svg ", f'<svg x="{x}" y="{y}" width="{w}" height="{h}" ', 1) + "\n" + rest


def gesture(kind, thing=None):
    """The gesture's picture in a box of 200 x 200; a tap lands on THING
    (an SVG file) when given, a drag slides along under it, a point touches above its wheel."""
    if kind == "drag" and thing:
        return "".join([
            nested(thing, 10, 0, 170, 112),
            f'<path d="M36,136 L150,136" fill="none" stroke="{INK}" stroke-width="4" stroke-dasharray="10 8" stroke-linecap="round"/>',
            f'<path d="M34,124 L14,136 L34,148 Z M152,124 L172,136 L152,148 Z" fill="{INK}"/>',
            hand(100, 126, 1.0)])
    if kind == "tap" and thing:
        return "".join([
            nested(thing, 10, 40, 160, 100),
            f'<path d="M40,30 a60,40 0 0 1 26,-20 M130,30 a60,40 0 0 0 -26,-20" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
            hand(50, 62, 1.2)])
    if kind == "point" and thing:
        # A touch above THING's wheel (its hub at THING's 90, 100 of 180 x
        # 118), up a track on the right: the wheel turns toward the finger,
        # which covers none of it.
        return "".join([
            nested(thing, 0, 40, 180, 118),
            f'<path d="M70,120 A28,28 0 0 1 106,104" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
            f'<path d="M100,96 L114,100 L104,112 Z" fill="{INK}"/>',
            f'<path d="M150,44 a14,14 0 0 1 16,-6 M176,58 a14,14 0 0 0 -2,-16" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>',
            hand(156, 56, 0.8)])
    if kind == "tap":
        return "".join([
            f'<ellipse cx="90" cy="70" rx="46" ry="24" fill="#f3c24a" stroke="{INK}" stroke-width="3"/>',
            f'<path d="M50,60 q40,-40 80,0" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.7"/>',
            f'<path d="M40,40 a60,40 0 0 1 26,-20 M140,40 a60,40 0 0 0 -26,-20 M30,70 l-16,0 M150,70 l16,0" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
            hand(90, 66, 1.3)])
    if kind == "drag":
        return "".join([
            f'<ellipse cx="150" cy="160" rx="44" ry="12" fill="#ffffff" stroke="{INK}" stroke-width="3"/>',
            f'<path d="M30,70 C60,20 130,40 150,130" fill="none" stroke="{INK}" stroke-width="4" stroke-dasharray="10 8" stroke-linecap="round"/>',
            f'<path d="M138,118 L152,140 L164,116 Z" fill="{INK}"/>',
            f'<circle cx="30" cy="70" r="18" fill="#e8504a" stroke="{INK}" stroke-width="3"/>',
            f'<path d="M30,52 q6,-10 14,-8" fill="none" stroke="#3c8a2e" stroke-width="4" stroke-linecap="round"/>',
            hand(34, 80, 1.1)])
    if kind == "tilt":
        # The handheld tipped over, THING on its screen, a rocking arrow
        # above it: the game steers by tilting, not by touch.
        return "".join([
            '<g transform="rotate(-14 90 100)">',
            rounded(8, 56, 164, 104, 20, "#5a6a8a", width=3),
            rounded(32, 70, 116, 76, 8, "#cfe8ff", width=2),
            nested(thing, 36, 74, 108, 68) if thing else "",
            f'<circle cx="20" cy="108" r="6" fill="#f3c24a" stroke="{INK}" stroke-width="2"/>',
            f'<circle cx="160" cy="108" r="6" fill="#e8504a" stroke="{INK}" stroke-width="2"/>',
            "</g>",
            f'<path d="M34,42 Q90,6 146,42" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
            f'<path d="M24,30 L30,52 L46,38 Z M156,30 L150,52 L134,38 Z" fill="{INK}"/>'])
    if kind == "pad":
        # The handheld's arrow keys, a finger holding up (green) and the
        # left and right arrows beside it.
        keys = [(72, 16, "#7cc94a"), (72, 132, "#fff6e0"), (12, 74, "#fff6e0"), (132, 74, "#fff6e0")]
        return "".join(
            [rounded(0, 2, 180, 180, 34, "#5a6a8a", width=3)]
            + [rounded(x, y, 36, 36, 8, fill, width=3) for x, y, fill in keys]
            + [f'<path d="M90,22 L80,38 L100,38 Z M90,162 L80,146 L100,146 Z M20,92 L36,82 L36,102 Z M160,92 L144,82 L144,102 Z" fill="{INK}"/>',
               hand(90, 36, 0.9)])
    # hold: a finger resting on a button, a ring filling round it.
    return "".join([
        f'<circle cx="90" cy="80" r="46" fill="#7cc94a" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M90,18 A62,62 0 1 1 28,80" fill="none" stroke="#f3c24a" stroke-width="10" stroke-linecap="round"/>',
        hand(90, 76, 1.3)])


def wrap(words, most):
    lines, line = [], ""
    for word in words.split():
        if line and len(line) + 1 + len(word) > most:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}".strip()
    return lines + [line]


def tutorial(kind, fill, words, thing=None):
    # The flat state colour all round the screen's edge, the picture and the
    # rule on a light panel inside it.
    body = [f'<rect width="480" height="272" fill="{fill}"/>',
            rounded(24, 20, 432, 232, 22, "#fff6e0", width=4),
            f'<g transform="translate(36 50)">{gesture(kind, thing)}</g>']
    lines = wrap(words, 14)
    size = 24
    top = 136 - (len(lines) - 1) * size * 0.65
    for i, line in enumerate(lines):
        body.append(text(342, top + i * size * 1.3, size, line))
    return svg(480, 272, "\n".join(body))


def count(w, h, fill, what):
    # A round badge with the number (green "Go!" last) on the card's flat colour.
    r = min(w, h) / 2 - 10
    word, face = ("Go!", "#7cc94a") if what == "go" else (what, "#fff6e0")
    size = r * (0.8 if what == "go" else 1.3)
    body = [rounded(1.5, 1.5, w - 3, h - 3, 16, fill),
            f'<circle cx="{w / 2}" cy="{h / 2 + 4}" r="{r}" fill="{INK}" fill-opacity="0.25"/>',
            f'<circle cx="{w / 2}" cy="{h / 2}" r="{r}" fill="{face}" stroke="{INK}" stroke-width="4"/>',
            text(w / 2, h / 2, size, word)]
    return svg(w, h, "\n".join(body))


def bar(w, h, part):
    r = h / 2
    if part == "track":
        return svg(w, h, rounded(1, 1, w - 2, h - 2, r - 1, "#fff6e0", width=2))
    # The fill, stretched to the time left: two tones top and bottom.
    return svg(w, h, "\n".join([f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{max(1, r - 2)}" fill="#f39a2e"/>',
                                f'<rect x="{r}" y="3" width="{w - 2 * r}" height="{max(1, h // 4)}" fill="#ffd28a"/>']))


def intro(fill, title, picture, raised=False):
    # The flat state colour round a light panel that holds the game's name
    # and its picture; the start button stands below the panel. Raised, the
    # name stands at the panel's top, over the lines the page reads aloud.
    body = [f'<rect width="480" height="272" fill="{fill}"/>',
            rounded(20, 14, 440, 160, 22, "#fff6e0", width=4),
            nested(picture, 40, 44, 180, 118),
            text(342, 58 if raised else 94, fit(title, 220, 24 if raised else 28), title)]
    return svg(480, 272, "\n".join(body))


def badge(w, h):
    # A gold ribbon with a medal at its left end; its right end stays flat
    # gold beside the title the player writes over it.
    r = h / 2 - 5
    body = [rounded(1.5, 1.5, w - 3, h - 3, h / 2 - 1.5, "#fac800"),
            f'<path d="M{h / 2 - 6:.1f},{h / 2 + 4:.1f} l-5,{h / 2 - 5:.1f} l5,-3 l4,4 Z M{h / 2 + 6:.1f},{h / 2 + 4:.1f} l5,{h / 2 - 5:.1f} l-5,-3 l-4,4 Z" fill="#c82828"/>',
            f'<circle cx="{h / 2}" cy="{h / 2}" r="{r:.1f}" fill="#ffe14d" stroke="{INK}" stroke-width="2.5"/>',
            f'<path transform="translate({h / 2} {h / 2}) scale({r * 0.6:.1f})" d="{STAR}" fill="#c87814"/>']
    return svg(w, h, "\n".join(body))


def menu(w, h, picture):
    # The picture on a light card, whole and centred, so that each game's
    # button on the reader's menu shows its own game.
    return svg(w, h, "\n".join([rounded(1, 1, w - 2, h - 2, 6, "#fff6e0", width=2),
                                nested(picture, 3, 3, w - 6, h - 6)]))


def story_look(name, ink, lit, read):
    # A story text's look: INK at rest, LIT while its word is read, READ
    # once read (AARRGGBB each).
    frames = "".join(f'<NamedFrame><Name>{n}</Name><Time>{t}</Time><Command>{c}</Command></NamedFrame>'
                     for n, t, c in [("Normal", 0, "play"), ("EndNormal", 5, "stop"), ("Focus", 10, "play"),
                                     ("EndFocus", 15, "stop"), ("KillFocus", 20, "play"), ("EndKillFocus", 25, "stop")])
    keys = "".join(f'<KeyFrame><Time>{t}</Time><Prop>{c}</Prop></KeyFrame>'
                   for t, c in [(0, ink), (5, ink), (10, lit), (15, lit), (20, read), (25, read)])
    return (f'  <XuiVisual>\n    <Properties><Id>{name}</Id><Width>200</Width><Height>40</Height></Properties>\n'
            f'    <XuiTextPresenter><Properties><Id>Text</Id><Width>200</Width><Height>40</Height><TextColor>{ink}</TextColor>'
            f'<Font>ZOVirevuDode</Font><PointSize>16</PointSize></Properties></XuiTextPresenter>\n'
            f'    <Timelines>\n      <NamedFrames>{frames}</NamedFrames>\n'
            f'      <Timeline><Id>Text</Id><TimelineProp>TextColor</TimelineProp>{keys}</Timeline>\n'
            f'    </Timelines>\n  </XuiVisual>\n')


def intro_pages(desc, scene, name, rule, times, tune):
    # The intro and outro spread of a game (catch_intro_outro's) given the
    # book's TUNE under both pages and, with a RULE, the rule read on the
    # intro: its sound and its words at every level, started by the page's
    # animation and not tied to the reading mode (a game's pages are always
    # read on one's own), on a text block of the scene under the raised name.
    xml = open(desc).read()
    if tune:
        xml = xml.replace("      <Audios/><Texts/>",
                          f'      <Audios><Audio Id="9" ControlType="1" Type="10" TriggerType="0" FilePath="{tune}" '
                          f'Volume="70"/></Audios><Texts/>')
    if rule or tune:
        # The spread's sounds, relative to the book's folder as every spread's.
        xml = xml.replace("<AudioFolderPath>Audio\\</AudioFolderPath>", "<AudioFolderPath>MiniGame\\Audio\\</AudioFolderPath>")
    if rule:
        levels = "".join(
            f'    <Events Level="{level}" Type="eET_Story">\n      <Animations/>\n'
            f'      <Audios><Audio Id="1{level}2" ControlType="1" Type="0" TriggerType="0" FilePath="{name}_intro.wav"/></Audios>\n'
            f'      <Texts><Text Id="1{level}3" ControlType="2" Type="0" TriggerType="0" Content="{html.escape(rule)}" '
            f'TimeParam="{times}" SourceName="IntroRule_{level}"><PreTrigger Id="11" ControlType="0"/></Text></Texts>\n'
            f'      <RewardPages/><VDPages/>\n    </Events>\n' for level in (1, 2, 3))
        end = xml.index("  </Page>")
        xml = xml[:end] + levels + xml[end:]
        page = open(scene).read()
        at = page.index("    <ISTouchAnimation><Properties><Id>T_Start</Id>")
        texts = "".join(f'    <ISMediaText><Properties><Id>IntroRule_{level}</Id><Position>234,72,0</Position>'
                        f'<Width>216</Width><Height>98</Height><Visual>IntroStory</Visual><PageID>1</PageID>'
                        f'<Level>{level}</Level></Properties></ISMediaText>\n' for level in (1, 2, 3))
        open(scene, "w").write(page[:at] + texts + page[at:])
    open(desc, "w").write(xml)
    return ""


def main(args):
    what = args[0]
    if what == "story-look":
        return story_look(*args[1:5])
    if what == "intro-pages":
        return intro_pages(*args[1:7])
    if what == "button":
        w, h, kind = int(args[1]), int(args[2]), args[3]
        rest = [a for a in args[4:] if a != "--pressed"]
        return button(w, h, kind, rest[0] if rest else None, "--pressed" in args)
    if what == "card":
        return card(int(args[1]), int(args[2]), args[3], args[4], args[5], args[6])
    if what == "tutorial":
        return tutorial(args[1], args[2], args[3], args[4] if len(args) > 4 else None)
    if what == "count":
        return count(int(args[1]), int(args[2]), args[3], args[4])
    if what == "bar":
        return bar(int(args[1]), int(args[2]), args[3])
    if what == "intro":
        return intro(args[1], args[2], args[3], "--raised" in args[4:])
    if what == "badge":
        return badge(int(args[1]), int(args[2]))
    if what == "menu":
        return menu(int(args[1]), int(args[2]), args[3])
    raise SystemExit(f"kit.py: no drawing {what}")


if __name__ == "__main__":
    sys.stdout.write(main(sys.argv[1:]))
