#!/usr/bin/python3
"""Renders one product's user manual as a PDF from manual.md and the product's values in products.json.

Usage: render_manual.py PRODUCT OUT.pdf      (PRODUCT: kelvor, qlx or ostrel)

The source is a small Markdown: '#', '##' and '###' headings, paragraphs, '- ' lists (indent two more
spaces for a nested list), **bold**, *italic*, and pictures as ![caption](key) or
![caption](key 40%), where key names a picture in products.json (the first of its files that
exists is used; a picture with none is left out) and the share is of the text width (default 100%). '::: kelvor qlx' ... ':::' keeps its lines for the products named; {{key}} is a product value.
"""
import io
import json
import re
import sys
from pathlib import Path

from PIL import Image as PilImage
from reportlab.lib import colors
from reportlab.lib.enums import TA_CENTER
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import (CondPageBreak, Image, KeepTogether, ListFlowable, ListItem, PageBreak,
                                Paragraph, SimpleDocTemplate, Spacer)

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FONTS = ROOT / "resources" / "common" / "fonts"

PAGE_MARGIN = 18 * mm
PICTURE_WIDTH_PX = 1400  # pictures are embedded at this width: sharp in print, small on disk
ACCENT = colors.HexColor("#b4462d")
TEXT = colors.HexColor("#222222")
MUTED = colors.HexColor("#666666")


def register_fonts():
    for style, file in (("Regular", "Montserrat_Regular.ttf"), ("Bold", "Montserrat_Bold.ttf"),
                        ("Light", "Montserrat_Light.ttf"), ("Medium", "Montserrat_Medium.ttf")):
        pdfmetrics.registerFont(TTFont("Montserrat-" + style, str(FONTS / file)))
    # Montserrat ships no italic here: emphasis is set in the medium weight.
    pdfmetrics.registerFontFamily("Montserrat", normal="Montserrat-Regular", bold="Montserrat-Bold",
                                  italic="Montserrat-Medium", boldItalic="Montserrat-Bold")


def styles():
    base = ParagraphStyle("body", fontName="Montserrat-Regular", fontSize=9.5, leading=13.5, textColor=TEXT,
                          spaceAfter=5)
    return {
        "body": base,
        "title": ParagraphStyle("title", base, fontName="Montserrat-Bold", fontSize=26, leading=31,
                                spaceAfter=4),
        "subtitle": ParagraphStyle("subtitle", base, fontName="Montserrat-Light", fontSize=13, leading=18,
                                   textColor=MUTED, spaceAfter=14),
        "h2": ParagraphStyle("h2", base, fontName="Montserrat-Bold", fontSize=15, leading=19, textColor=ACCENT,
                             spaceBefore=12, spaceAfter=6),
        "h3": ParagraphStyle("h3", base, fontName="Montserrat-Bold", fontSize=11, leading=15, spaceBefore=8,
                             spaceAfter=3),
        "caption": ParagraphStyle("caption", base, fontName="Montserrat-Light", fontSize=8, leading=10,
                                  textColor=MUTED, alignment=TA_CENTER, spaceBefore=3, spaceAfter=10),
        "item": ParagraphStyle("item", base, spaceAfter=2),
    }


def select_lines(text, product):
    """Keeps the lines outside '::: names' blocks and those inside blocks that name the product."""
    kept, keep = [], True
    for line in text.splitlines():
        marker = re.fullmatch(r":::\s*(.*)", line.strip())
        if marker:
            names = marker.group(1).split()
            keep = not names or product in names
            continue
        if keep:
            kept.append(line)
    return kept


def substitute(line, values):
    def value(match):
        key = match.group(1)
        if key not in values:
            sys.exit(f"manual.md names an unknown value: {key}")
        return str(values[key])
    return re.sub(r"\{\{(\w+)\}\}", value, line)


def inline(text):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    text = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", text)
    return re.sub(r"\*(.+?)\*", r"<i>\1</i>", text)


def parse(lines):
    """Yields (kind, payload): ('h1'|'h2'|'h3', text), ('picture', (caption, key)), ('para', text),
    ('list', [(depth, text), ...])."""
    blocks, para, items = [], [], []

    def flush():
        if para:
            blocks.append(("para", " ".join(para)))
            para.clear()
        if items:
            blocks.append(("list", list(items)))
            items.clear()

    for line in lines:
        stripped = line.strip()
        heading = re.fullmatch(r"(#{1,3})\s+(.*)", stripped)
        picture = re.fullmatch(r"!\[(.*)\]\((\S+)(?:\s+(\d+)%)?\)", stripped)
        bullet = re.fullmatch(r"( *)- (.*)", line)
        if not stripped:
            flush()
        elif heading:
            flush()
            blocks.append(("h" + str(len(heading.group(1))), heading.group(2)))
        elif picture:
            flush()
            share = int(picture.group(3)) / 100.0 if picture.group(3) else 1.0
            blocks.append(("picture", (picture.group(1), picture.group(2), share)))
        elif bullet:
            if para:
                flush()
            items.append((len(bullet.group(1)) // 2, bullet.group(2)))
        elif items:
            depth, text = items[-1]
            items[-1] = (depth, text + " " + stripped)
        else:
            para.append(stripped)
    flush()
    return blocks


def find_picture(key, pictures):
    for candidate in pictures.get(key, []):
        path = ROOT / candidate
        if path.is_file():
            return path
    return None


def picture_flowable(path, width):
    picture = PilImage.open(path).convert("RGB")
    if picture.width > PICTURE_WIDTH_PX:
        height = round(picture.height * PICTURE_WIDTH_PX / picture.width)
        picture = picture.resize((PICTURE_WIDTH_PX, height), PilImage.LANCZOS)
    data = io.BytesIO()
    picture.save(data, "JPEG", quality=85)
    data.seek(0)
    height = width * picture.height / picture.width
    return Image(data, width=width, height=height)


def list_flowable(items, style, depth=0):
    """Builds nested bullet lists from (depth, text) pairs that start at the given depth."""
    entries, index = [], 0
    while index < len(items):
        item_depth, text = items[index]
        children = []
        index += 1
        while index < len(items) and items[index][0] > depth:
            children.append(items[index])
            index += 1
        content = [Paragraph(inline(text), style)]
        if children:
            content.append(list_flowable(children, style, depth + 1))
        entries.append(ListItem(content, leftIndent=12))
    return ListFlowable(entries, bulletType="bullet", start="\u2013" if depth else "\u2022", leftIndent=12,
                        bulletFontName="Montserrat-Bold", bulletFontSize=9, bulletColor=ACCENT)


def build_story(blocks, pictures, frame_width, st):
    story, first_heading_done = [], False
    for index, (kind, payload) in enumerate(blocks):
        if kind == "h1":
            title, _, rest = payload.partition(" - ")
            story.append(Paragraph(inline(title), st["title"]))
            if rest:
                story.append(Paragraph(inline(rest), st["subtitle"]))
        elif kind == "h2":
            # A new part opens a page once the cover page is done; a heading never ends a page.
            if first_heading_done and blocks[index - 1][0] != "h1":
                story.append(CondPageBreak(70 * mm))
            first_heading_done = True
            story.append(Paragraph(inline(payload), st["h2"]))
        elif kind == "h3":
            story.append(CondPageBreak(40 * mm))
            story.append(Paragraph(inline(payload), st["h3"]))
        elif kind == "picture":
            caption, key, share = payload
            path = find_picture(key, pictures)
            if path is None:
                print(f"no picture for '{key}': left out", file=sys.stderr)
                continue
            group = [picture_flowable(path, frame_width * min(share, 1.0)), Paragraph(inline(caption), st["caption"])]
            # A heading right above a picture goes with it to the next page.
            if blocks[index - 1][0] in ("h2", "h3"):
                group.insert(0, story.pop())
            story.append(KeepTogether(group))
        elif kind == "para":
            story.append(Paragraph(inline(payload), st["body"]))
        elif kind == "list":
            items = list_flowable(payload, st["item"])
            # A lead-in line ending in a colon goes with its list.
            if blocks[index - 1][0] == "para" and blocks[index - 1][1].endswith(":"):
                items = KeepTogether([story.pop(), items])
            story.append(items)
            story.append(Spacer(1, 4))
    return story


def page_decoration(product_name):
    def draw(canvas, doc):
        canvas.saveState()
        canvas.setFont("Montserrat-Light", 7.5)
        canvas.setFillColor(MUTED)
        width, _ = A4
        canvas.drawString(PAGE_MARGIN, 10 * mm, product_name + " - User Manual")
        canvas.drawRightString(width - PAGE_MARGIN, 10 * mm, str(doc.page))
        canvas.setStrokeColor(ACCENT)
        canvas.setLineWidth(0.6)
        canvas.line(PAGE_MARGIN, 13 * mm, width - PAGE_MARGIN, 13 * mm)
        canvas.restoreState()
    return draw


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    product, out = sys.argv[1], Path(sys.argv[2])
    catalogue = json.loads((HERE / "products.json").read_text())
    if product not in catalogue or product == "common":
        sys.exit(f"unknown product: {product}")
    values = catalogue[product]
    pictures = {**catalogue["common"]["images"], **values["images"]}

    register_fonts()
    lines = [substitute(line, values) for line in select_lines((HERE / "manual.md").read_text(), product)]
    doc = SimpleDocTemplate(str(out), pagesize=A4, leftMargin=PAGE_MARGIN, rightMargin=PAGE_MARGIN,
                            topMargin=PAGE_MARGIN, bottomMargin=PAGE_MARGIN + 4 * mm,
                            title=values["name"] + " - User Manual", author="Tarnwell Digital",
                            subject="User manual", creator=values["name"])
    story = build_story(parse(lines), pictures, doc.width, styles())
    decorate = page_decoration(values["name"])
    out.parent.mkdir(parents=True, exist_ok=True)
    doc.build(story, onFirstPage=decorate, onLaterPages=decorate)


if __name__ == "__main__":
    main()
