"""The fonts: the catalogue's copies in resources/common/fonts and the faces' display weights.

`python3 fonts.py` installs Montserrat from npm into the ignored folder .fonts-npm
(if it is not there yet) and copies the catalogue's fonts, with their licences,
into resources/common/fonts. Noto Music and the seven-segment font come from the
Debian packages fonts-noto-core and fonts-dseg.
"""
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
FONT_DIR = REPO / "resources" / "common" / "fonts"
NPM_DIR = HERE / ".fonts-npm"
MONTSERRAT = NPM_DIR / "node_modules" / "@expo-google-fonts" / "montserrat"
DEBIAN_FONTS = Path("/usr/share/fonts/truetype")

# catalogue file -> source
CATALOGUE = {
    "Montserrat_Bold.ttf": MONTSERRAT / "700Bold" / "Montserrat_700Bold.ttf",
    "Montserrat_Medium.ttf": MONTSERRAT / "500Medium" / "Montserrat_500Medium.ttf",
    "Montserrat_Regular.ttf": MONTSERRAT / "400Regular" / "Montserrat_400Regular.ttf",
    "Montserrat_Light.ttf": MONTSERRAT / "300Light" / "Montserrat_300Light.ttf",
    "tuner_digital_font.ttf": DEBIAN_FONTS / "dseg" / "DSEG7Classic-Bold.ttf",
    "NotoMusic_Regular.ttf": DEBIAN_FONTS / "noto" / "NotoMusic-Regular.ttf",
}
LICENCES = {
    "OFL-Montserrat.txt": MONTSERRAT / "LICENSE_FONT",
    "OFL-DSEG.txt": Path("/usr/share/doc/fonts-dseg/copyright"),
    "OFL-NotoMusic.txt": Path("/usr/share/doc/fonts-noto-core/copyright"),
}

# Keys used by the scenes.
FACES = {
    "light": MONTSERRAT / "300Light" / "Montserrat_300Light.ttf",
    "regular": MONTSERRAT / "400Regular" / "Montserrat_400Regular.ttf",
    "medium": MONTSERRAT / "500Medium" / "Montserrat_500Medium.ttf",
    "semibold": MONTSERRAT / "600SemiBold" / "Montserrat_600SemiBold.ttf",
    "bold": MONTSERRAT / "700Bold" / "Montserrat_700Bold.ttf",
    "extrabold": MONTSERRAT / "800ExtraBold" / "Montserrat_800ExtraBold.ttf",
    "logo": MONTSERRAT / "800ExtraBold_Italic" / "Montserrat_800ExtraBold_Italic.ttf",
    "hand": MONTSERRAT / "700Bold_Italic" / "Montserrat_700Bold_Italic.ttf",
    "digits": DEBIAN_FONTS / "dseg" / "DSEG7Classic-Bold.ttf",
    "music": DEBIAN_FONTS / "noto" / "NotoMusic-Regular.ttf",
}


def ensure_montserrat():
    if MONTSERRAT.exists():
        return
    NPM_DIR.mkdir(exist_ok=True)
    subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", str(NPM_DIR),
                    "@expo-google-fonts/montserrat"], check=True)


def font_path(key):
    return FACES[key]


def install():
    """Copy the catalogue fonts and their licences into resources/common/fonts."""
    ensure_montserrat()
    FONT_DIR.mkdir(parents=True, exist_ok=True)
    for name, source in {**CATALOGUE, **LICENCES}.items():
        if not source.exists():
            sys.exit(f"missing {source}: install fonts-dseg and fonts-noto-core")
        shutil.copyfile(source, FONT_DIR / name)
        print(f"fonts: {name}")


if __name__ == "__main__":
    install()
