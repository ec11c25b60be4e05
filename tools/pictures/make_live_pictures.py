#!/usr/bin/env python3
"""Writes the pictures of the live screens (SVG) into src/live/resources/.

One look for all of them: rounded plates with a soft vertical gradient, white text, a darker
and slightly lower plate for the pressed look. Run it again after changing a colour or a size;
the SVG files it writes are committed.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "src" / "live" / "resources"
FONT = "Noto Sans CJK JP, sans-serif"

# Plate colours: (top, bottom) of the gradient.
BLUE = ("#4f8fd6", "#245a9e")
BLUE_ON = ("#1d4a85", "#163a69")
ORANGE = ("#f2a23a", "#d0701a")
GREY = ("#c9ced6", "#a3aab5")
GREEN = ("#5fbf6a", "#2f8a3c")
RED = ("#e0605a", "#a8302c")
RED_ON = ("#8c2622", "#6e1c19")


def plate(width, height, colours, text, pressed=False, font_size=None, text_colour="#ffffff"):
    top, bottom = colours
    size = font_size or int(height * 0.45)
    shift = 1 if pressed else 0
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
  <rect x="1" y="{1 + shift}" width="{width - 2}" height="{height - 2 - shift}" rx="6" ry="6"
        fill="url(#g)" stroke="#1b2f4a" stroke-width="1"/>
  <text x="{width / 2}" y="{height / 2 + size * 0.36 + shift}" font-family="{FONT}" font-size="{size}"
        font-weight="bold" fill="{text_colour}" text-anchor="middle">{text}</text>
</svg>
"""


def write(name, svg):
    (OUT / f"{name}.svg").write_text(svg, encoding="utf-8")


def background():
    write("LIVEBASEorg", """<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" viewBox="0 0 1024 768">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#dfe7f1"/><stop offset="1" stop-color="#b9c7d9"/></linearGradient></defs>
  <rect width="1024" height="768" fill="url(#g)"/>
  <rect width="1024" height="56" fill="#1f3d66"/>
  <text x="20" y="24" font-family="Noto Sans CJK JP, sans-serif" font-size="16" font-weight="bold"
        fill="#ffffff">Kanshiro</text>
  <rect x="670" y="64" width="344" height="694" rx="8" fill="#ffffff" fill-opacity="0.45"/>
</svg>
""")


def no_camera():
    write("lblNoCamera", """<svg xmlns="http://www.w3.org/2000/svg" width="640" height="480" viewBox="0 0 640 480">
  <rect width="640" height="480" fill="#2b3440"/>
  <g fill="none" stroke="#7d8a9a" stroke-width="6" stroke-linejoin="round">
    <rect x="250" y="190" width="110" height="80" rx="10"/>
    <path d="M360 215 L400 195 L400 265 L360 245 Z"/>
    <line x1="230" y1="300" x2="420" y2="170"/>
  </g>
  <text x="320" y="340" font-family="Noto Sans CJK JP, sans-serif" font-size="26" fill="#c3ccd8"
        text-anchor="middle">カメラ未選択</text>
</svg>
""")


def auto_indicators():
    write("picAutoStart", plate(150, 34, GREY, "自動切替 停止中", font_size=14, text_colour="#2b3440"))
    write("imgAutoStop", plate(150, 34, GREEN, "自動切替中", font_size=14))


def page_tabs():
    for page in range(20):
        label = str(page + 1)
        write(f"imgPage_{page}", plate(40, 28, BLUE, label, font_size=14))
        write(f"imgOn_{page}", plate(40, 28, ORANGE, label, pressed=True, font_size=14))
        write(f"imgNoPage_{page}", plate(40, 28, GREY, label, font_size=14, text_colour="#6b7480"))


# Buttons with a normal and a pressed look: name, pressed name, text, size, colours.
BUTTONS = [
    ("imgCamSel", "imgCamSelOn", "カメラ選択", (150, 40), BLUE, BLUE_ON),
    ("cmdRecResv", "cmdRecResvOn", "録画予約", (150, 40), BLUE, BLUE_ON),
    ("cmdRecLook", "cmdRecLookOn", "録画データ", (150, 40), BLUE, BLUE_ON),
    ("cmdMotion", "cmdMotionOn", "動き優先", (100, 32), BLUE, BLUE_ON),
    ("cmdStandard", "cmdStandardOn", "標準", (100, 32), BLUE, BLUE_ON),
    ("cmdClarity", "cmdClarityOn", "画質優先", (100, 32), BLUE, BLUE_ON),
    ("imgEnd", "imgEndOn", "ログアウト", (150, 40), RED, RED_ON),
]
# Buttons with one look.
SINGLE = [
    ("cmdSnap", "静止画", (100, 34), BLUE),
    ("cmdUser", "ユーザ管理", (150, 40), BLUE),
]


# The camera panel: name, text, size, font size; each with a pressed look.
CAMERA_PANEL = [
    ("cmdUp", "▲", (40, 34), 16),
    ("cmdDown", "▼", (40, 34), 16),
    ("cmdLeft", "◀", (40, 34), 16),
    ("cmdRight", "▶", (40, 34), 16),
    ("cmdHome", "◎", (40, 34), 16),
    ("cmdZoomIn", "ズーム＋", (84, 30), 13),
    ("cmdZoomOut", "ズーム－", (84, 30), 13),
    ("cmdNear", "近く", (54, 30), 13),
    ("cmdFar", "遠く", (54, 30), 13),
    ("cmdAf", "AF", (54, 30), 13),
    ("cmdBright", "明るく", (54, 30), 12),
    ("cmdDark", "暗く", (54, 30), 12),
    ("cmdNorm", "標準", (54, 30), 12),
]
PRESET_MARKS = "①②③④⑤⑥⑦⑧"


def camera_panel():
    for name, text, (w, h), size in CAMERA_PANEL:
        write(name, plate(w, h, BLUE, text, font_size=size))
        write(f"{name}On", plate(w, h, BLUE_ON, text, pressed=True, font_size=size))
    # Presets: a registered one in orange, a free one in grey.
    for slot, mark in enumerate(PRESET_MARKS, start=1):
        write(f"cmdPreSetOn_{slot}", plate(36, 30, ORANGE, mark, font_size=16))
        write(f"cmdPreSetOff_{slot}", plate(36, 30, GREY, mark, font_size=16, text_colour="#6b7480"))


def buttons():
    for name, pressed, text, (w, h), normal, on in BUTTONS:
        write(name, plate(w, h, normal, text, font_size=15))
        write(pressed, plate(w, h, on, text, pressed=True, font_size=15))
    for name, text, (w, h), colours in SINGLE:
        write(name, plate(w, h, colours, text, font_size=15))


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    background()
    no_camera()
    auto_indicators()
    page_tabs()
    buttons()
    camera_panel()
