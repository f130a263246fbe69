#!/usr/bin/python3
"""Redraw the products' skins.

    /usr/bin/python3 studio/skins/render.py kelvor            # Kelvor's front
    /usr/bin/python3 studio/skins/render.py kelvor-back       # Kelvor's back panel
    /usr/bin/python3 studio/skins/render.py kelvor-icons      # Kelvor's application icons (qlx-, ostrel-icons)
    /usr/bin/python3 studio/skins/render.py qlx               # QLX's face
    /usr/bin/python3 studio/skins/render.py ostrel            # Ostrel's face
    /usr/bin/python3 studio/skins/render.py tuner             # the tuner's pictures, shared
    /usr/bin/python3 studio/skins/render.py shared            # popup backdrop and fader caps, shared
    /usr/bin/python3 studio/skins/render.py icons             # the vector icons and their bitmaps
    /usr/bin/python3 studio/skins/render.py all               # every scene, and the fonts
    /usr/bin/python3 studio/skins/render.py kelvor --only 'Switch*' --preview

Pictures go to resources/<product>/images and film strips to
resources/<product>/strips/<strip>. The output is the same on every run. At most
three pictures render at once, at nice 10. SKINS_QUICK=1 draws at one canvas
pixel a unit: a fast, softer preview that must not be committed.
"""
import argparse
import fnmatch
import importlib
import multiprocessing
import os
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from skinlib.output import save_jpg, save_png  # noqa: E402

REPO = HERE.parent.parent
PREVIEW_DIR = HERE / "out"
WORKERS = 3
NICENESS = 10

# scene name -> (product folder, module holding jobs() and preview(), and their argument if any)
SCENES = {
    "kelvor": ("kelvor", "scenes.kelvor_assets"),
    "kelvor-back": ("kelvor", "scenes.kelvor_back"),
    "kelvor-icons": ("kelvor", "scenes.app_icons", "kelvor"),
    "qlx": ("qlx", "scenes.qlx"),
    "ostrel": ("ostrel", "scenes.ostrel"),
    "qlx-icons": ("qlx", "scenes.app_icons", "qlx"),
    "ostrel-icons": ("ostrel", "scenes.app_icons", "ostrel"),
    "tuner": ("common", "scenes.tuner"),
    "shared": ("common", "scenes.shared"),
}


def destination(product, job):
    folder = REPO / "resources" / product / ("images" if job.group == "images" else f"strips/{job.group}")
    return folder / job.file_name


# The jobs of the scene being drawn; forked workers inherit them and receive indices.
_jobs = []


def run_job(args):
    product, index = args
    job = _jobs[index]
    start = time.process_time()
    picture = job.draw()
    path = destination(product, job)
    size = save_jpg(path, picture) if job.file_name.endswith(".jpg") else save_png(path, picture)
    return job.file_name, size, time.process_time() - start


def render_scene(name, pattern, preview):
    product, module_name, *variant = SCENES[name]
    module = importlib.import_module(module_name)
    jobs = [j for j in module.jobs(*variant) if fnmatch.fnmatch(j.file_name, pattern)]
    _jobs[:] = jobs
    print(f"{name}: {len(jobs)} pictures", flush=True)
    start = time.time()
    if any(j.shared for j in jobs) and hasattr(module, "prepare"):
        module.prepare()  # shared renders, made once before the workers fork
    # Fork after the shared renders so every worker starts with them.
    with multiprocessing.get_context("fork").Pool(WORKERS, initializer=os.nice, initargs=(0,)) as pool:
        for done, (file_name, size, cpu) in enumerate(pool.imap(run_job, [(product, i) for i in range(len(jobs))]), 1):
            print(f"  [{done:3d}/{len(jobs)}] {file_name:34s} {size / 1024:7.0f} kB {cpu:6.1f} s", flush=True)
    if preview:
        PREVIEW_DIR.mkdir(exist_ok=True)
        save_png(PREVIEW_DIR / f"{name}.png", module.preview(*variant), quantise=False)
        print(f"  preview: {PREVIEW_DIR / (name + '.png')}")
    print(f"{name}: done in {time.time() - start:.0f} s", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenes", nargs="+", choices=[*SCENES, "fonts", "icons", "all"])
    parser.add_argument("--only", default="*", help="redraw only the files matching this pattern")
    parser.add_argument("--preview", action="store_true", help="also write the whole face to studio/skins/out")
    args = parser.parse_args()
    os.nice(NICENESS)
    names = list(SCENES) if "all" in args.scenes else [s for s in args.scenes if s not in ("fonts", "icons")]
    if "fonts" in args.scenes or "all" in args.scenes:
        import fonts
        fonts.install()
    if "icons" in args.scenes or "all" in args.scenes:
        from scenes import icons
        for file_name, size in icons.write_all(REPO):
            print(f"  icons: {file_name:34s} {size / 1024:7.1f} kB")
    for name in names:
        render_scene(name, args.only, args.preview)


if __name__ == "__main__":
    main()
