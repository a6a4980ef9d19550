#!/usr/bin/env python3
"""Writes the recorder's resources that need no sound tools: the placeholder
pictures as raw 32-bit TGA files (top-left origin, B G R A bytes) under
res/UI/UITexture/ (buttons in their normal, glowing and disabled looks, the
time bar's track, fill and cursor, the cluster's two panels, two message
pictures), the page files under res/UI/Page/, the sound project and
res/CamCfg.xml.

    larkspur-resources.py TITLE_FOLDER
"""
import os
import struct
import sys


class Picture:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(colour) for _ in range(w * h)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(colour)

    def shape(self, inside, colour):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def circle(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def rounded(self, x0, y0, x1, y1, r, colour):
        def inside(x, y):
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return x0 <= x < x1 and y0 <= y < y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r

        self.shape(inside, colour)

    def stroke(self, a, b, width, colour):
        """A straight stroke from a to b, width wide, with round ends."""
        def inside(x, y):
            dx, dy = b[0] - a[0], b[1] - a[1]
            t = min(max(((x - a[0]) * dx + (y - a[1]) * dy) / float(dx * dx + dy * dy), 0.0), 1.0)
            return (x - a[0] - t * dx) ** 2 + (y - a[1] - t * dy) ** 2 <= (width / 2.0) ** 2

        self.shape(inside, colour)

    def triangle(self, a, b, c, colour):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)

        self.shape(inside, colour)

    def save(self, path):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, self.w, self.h, 32, 0x28)
        body = bytearray()
        for r, g, b, a in self.px:
            body += bytes((b, g, r, a))
        with open(path, "wb") as out:
            out.write(header + bytes(body))


# The looks of a button: its disc, the glow ring of the focused look, and the
# grey of the disabled one.
NORMAL = (70, 110, 200, 255)
GLOW = (255, 220, 60, 255)
DISABLED = (150, 150, 150, 255)
WHITE = (255, 255, 255, 255)
RED = (220, 40, 40, 255)
PANEL = (236, 241, 252, 255)
PANEL_SHADE = (214, 224, 246, 255)
PANEL_RIM = (40, 60, 120, 255)
# The panels' sizes: the horizontal and the vertical cluster with a margin.
PANELS = {"mic_panel": (318, 96), "mic_panel_vert": (272, 166)}


def button(mark, disc, ring=None):
    p = Picture(44, 44)
    if ring:
        p.circle(22, 22, 22, ring)
    p.circle(22, 22, 18, disc)
    mark(p)
    return p


MARKS = {
    "record": lambda p: p.circle(22, 22, 8, RED),
    "stop": lambda p: p.rect(15, 15, 29, 29, WHITE),
    "play": lambda p: p.triangle((17, 13), (17, 31), (32, 22), WHITE),
    "pause": lambda p: (p.rect(15, 14, 20, 30, WHITE), p.rect(24, 14, 29, 30, WHITE)),
    "back": lambda p: (p.triangle((12, 22), (22, 13), (22, 31), WHITE), p.rect(21, 19, 32, 25, WHITE)),
    # A tick of two strokes that meet at its foot.
    "ok": lambda p: (p.stroke((13, 22), (19, 29), 5, WHITE), p.stroke((19, 29), (32, 14), 5, WHITE)),
}


# A microphone in a 44 x 44 box, clear of a disc of radius 21 in it.
def microphone(p, ox, oy, colour):
    p.rect(ox + 16, oy + 10, ox + 28, oy + 26, colour)
    p.circle(ox + 22, oy + 10, 6, colour)
    p.circle(ox + 22, oy + 26, 6, colour)
    p.rect(ox + 21, oy + 32, ox + 23, oy + 37, colour)
    p.rect(ox + 14, oy + 36, ox + 30, oy + 38, colour)


def pictures(out):
    os.makedirs(out, exist_ok=True)
    for name, mark in MARKS.items():
        button(mark, NORMAL).save(os.path.join(out, "btn_%s.tga" % name))
        button(mark, NORMAL, GLOW).save(os.path.join(out, "btn_%s_glow.tga" % name))
        button(mark, DISABLED).save(os.path.join(out, "btn_%s_off.tga" % name))

    # The cluster's anchor: a microphone on a rounded tile.
    for suffix, colour in (("", (40, 60, 120, 255)), ("_off", (110, 110, 110, 255))):
        tile = Picture(44, 44)
        tile.circle(22, 22, 21, colour)
        microphone(tile, 0, 0, WHITE)
        tile.save(os.path.join(out, "mic_flat%s.tga" % suffix))

    # The panel the cluster stands on, one for each page: a rounded card with
    # a rim and a shaded lower half, so the buttons never sit on the book's words.
    for name, (w, h) in PANELS.items():
        panel = Picture(w, h)
        panel.rounded(0, 0, w, h, 14, PANEL_RIM)
        panel.rounded(3, 3, w - 3, h - 3, 11, PANEL_SHADE)
        panel.rounded(3, 3, w - 3, h // 2, 11, PANEL)
        panel.rect(3, h // 2 - 11, w - 3, h // 2, PANEL)
        panel.save(os.path.join(out, "%s.tga" % name))

    # The red lamp shown while recording.
    lamp = Picture(12, 12)
    lamp.circle(6, 6, 6, RED)
    lamp.save(os.path.join(out, "mic_rec_lamp.tga"))

    # The time bar: a 170 x 12 track, its fill, and a 10 x 24 cursor.
    track = Picture(170, 12, (30, 60, 140, 255))
    track.save(os.path.join(out, "mic_time_blue.tga"))
    Picture(170, 12, (250, 200, 40, 255)).save(os.path.join(out, "mic_time_yellow.tga"))
    cursor = Picture(10, 24, (255, 255, 255, 255))
    cursor.rect(2, 2, 8, 22, (250, 140, 20, 255))
    cursor.save(os.path.join(out, "mic_time_glide_button.tga"))

    # Messages, drawn since the recorder shows no text: a full storage box
    # and a crossed-out microphone, each on a rounded card with a rim.
    def card():
        p = Picture(160, 120)
        p.rounded(0, 0, 160, 120, 10, PANEL_RIM)
        p.rounded(3, 3, 157, 117, 7, (250, 240, 220, 255))
        return p

    full = card()
    full.rect(40, 30, 120, 100, (120, 80, 40, 255))
    for row in range(4):
        full.rect(46, 36 + row * 16, 114, 48 + row * 16, (200, 150, 80, 255))
    full.triangle((70, 8), (90, 8), (80, 26), RED)
    full.save(os.path.join(out, "msg_memory_full.tga"))
    nomic = card()
    microphone(nomic, 58, 30, (60, 60, 60, 255))
    for step in range(90):
        nomic.rect(35 + step, 15 + step, 40 + step, 20 + step, RED)
    nomic.save(os.path.join(out, "msg_no_microphone.tga"))


# Key frames: (time in seconds, opacity, scale).
FADE_IN = [(0, 0.0, 1.0), (0.25, 1.0, 1.0)]
FADE_OUT = [(0, 1.0, 1.0), (0.25, 0.0, 1.0)]
STILL = [(0, 1.0, 1.0)]
PULSE = [(0, 1.0, 1.0), (0.5, 0.2, 1.0), (1.0, 1.0, 1.0)]
BUMP = [(0, 1.0, 1.0), (0.15, 1.0, 1.25), (0.3, 1.0, 1.0)]


def animation_sets(sets):
    xml = ""
    for name, keys in sets:
        frames = "".join("<KeyFrame Time='%g' Opacity='%g' ScaleX='%g' ScaleY='%g'/>" % (t, o, s, s)
                         for t, o, s in keys)
        xml += "<AnimationSet Name='%s' KeyFrameNum='%d'>%s</AnimationSet>" % (name, len(keys), frames)
    return xml


def control(name, x, y, w, h, normal, glow=None, off=None, sets=()):
    attributes = "Name='%s' x='%d' y='%d' Width='%d' Height='%d' NormalBackground='%s' SelectedBackground='%s'" % (
        name, x, y, w, h, normal, glow or normal)
    if off:
        attributes += " FocusBackground='%s'" % off
    if not sets:
        return "  <ImageButton %s/>\n" % attributes
    return "  <ImageButton %s AnimSetNum='%d'>%s</ImageButton>\n" % (attributes, len(sets), animation_sets(sets))


def page(w, h, controls):
    return "<?xml version='1.0' encoding='UTF-8'?>\n<Page Width='%d' Height='%d'>\n%s</Page>\n" % (
        w, h, "".join(controls))


ENTRY = [("in", FADE_IN), ("loop", STILL), ("out", FADE_OUT)]


def recorder_page(w, h, panel, record, play, back, bar):
    """The cluster: its panel (first, so drawn below and moved with it), the
    anchor "mic_time_flat" at (0, 0), the buttons and the page's own time-bar
    pictures, hidden by the scene, which draws its bar there."""
    def button(name, at, sets=ENTRY):
        return control(name, at[0], at[1], 44, 44, "btn_" + name, "btn_%s_glow" % name, "btn_%s_off" % name, sets)

    pw, ph = PANELS[panel]
    return page(w, h, [
        "  <Image Name='panel' x='0' y='0' Width='%d' Height='%d' NormalBackground='%s'/>\n" % (pw, ph, panel),
        control("mic_time_flat", 0, 0, 44, 44, "mic_flat", None, "mic_flat_off", ENTRY + [("stop", BUMP)]),
        control("bar_red", 48, 16, 12, 12, "mic_rec_lamp", None, "mic_rec_lamp", [("recording", PULSE)]),
        button("record", record),
        button("stop", record),
        button("play", play),
        button("pause", play),
        button("back", back),
        control("bar_blue", bar[0], bar[1], 170, 12, "mic_time_blue"),
        control("bar_yellow", bar[0], bar[1], 5, 12, "mic_time_yellow"),
        control("bar", bar[0], bar[1] - 6, 10, 24, "mic_time_glide_button"),
    ])


def message_page(w, h, picture, button_name, message_at, button_at, sets):
    return page(w, h, [
        control("message", message_at[0], message_at[1], 160, 120, picture, None, picture, sets),
        control(button_name, button_at[0], button_at[1], 44, 44, "btn_" + button_name, "btn_%s_glow" % button_name,
                "btn_%s_off" % button_name, sets),
    ])


def pages(out):
    os.makedirs(out, exist_ok=True)
    files = {
        # The bar sits at "record" + (48, 16) on the horizontal page, + (-179, -22) on the vertical one.
        "menu_larkspur.xml": recorder_page(480, 272, "mic_panel", (0, 48), (222, 48), (270, 48), (48, 64)),
        "menu_larkspur_vert.xml": recorder_page(272, 480, "mic_panel_vert", (184, 70), (184, 118), (228, 118), (5, 48)),
        "menu_pop_up_gall_full_hori.xml": message_page(480, 272, "msg_memory_full", "back", (160, 50), (218, 190),
                                                       [("in", [(0, 0.0, 1.0), (0.5, 1.0, 1.0)])]),
        "menu_pop_up_gall_full_vert.xml": message_page(272, 480, "msg_memory_full", "back", (56, 120), (114, 280),
                                                       [("in", [(0, 0.0, 1.0), (0.5, 1.0, 1.0)])]),
        "menu_paint_save.xml": message_page(480, 272, "msg_no_microphone", "ok", (160, 50), (218, 190), []),
    }
    for name, text in files.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)


# Cue names and their sound files under res/Sound/.
CUES = [
    ("HL_ToRecord", "hl_to_record.wav"),
    ("HL_ToSave", "hl_to_save.wav"),
    ("SFX_RECORD", "sfx_record.wav"),
    ("SFX_STOP", "sfx_stop.wav"),
    ("SFX_BACK", "sfx_back.wav"),
    ("SFX_PLAY", "sfx_play.wav"),
    ("SFX_PAUSE", "sfx_pause.wav"),
    ("h_ZQ_OopsYrOtOfMmryVstYrGllryT_3", "memory_full.wav"),
]


def sound_project(path):
    cues = "".join("<Cue Name='%s' Volume='100'><N Name='Wave' FileName='%s'/></Cue>\n" % cue for cue in CUES)
    with open(path, "w") as f:
        f.write("<?xml version='1.0' encoding='UTF-8'?>\n<Project><Group>\n%s</Group></Project>\n" % cues)


CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Config>
  <node name="Archive" nodeType="childNode">
    <group nodeType="nodeProperty">
      <p name="ArchiveDataFileName" type="string" value="modules.dat"/>
    </group>
  </node>
</Config>
"""


def main(title):
    res = os.path.join(title, "res")
    pictures(os.path.join(res, "UI", "UITexture"))
    pages(os.path.join(res, "UI", "Page"))
    os.makedirs(os.path.join(res, "Sound"), exist_ok=True)
    sound_project(os.path.join(res, "Sound", "Larkspur.soundproject"))
    with open(os.path.join(res, "CamCfg.xml"), "w") as f:
        f.write(CONFIG)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
