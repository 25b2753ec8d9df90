#!/usr/bin/env python3
"""Writes the English texts of english.py into vantrel_en.ts (after `cmake --build … --target
update_translations` has brought in the sources' texts) and writes vantrel_stored_en.ts whole.
Prints the source texts that still have no English."""
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from english import ENGLISH, STORED_ENGLISH  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'


def write(tree, path):
    ET.indent(tree, space="    ")
    with open(path, "w", encoding="utf-8") as out:
        out.write(HEADER)
        out.write(ET.tostring(tree.getroot(), encoding="unicode"))
        out.write("\n")


def fill_program():
    path = os.path.join(HERE, "vantrel_en.ts")
    tree = ET.parse(path)
    missing = []
    for message in tree.iter("message"):
        source = message.find("source").text or ""
        comment = message.findtext("comment")
        key = (source, comment) if comment else source  # a word with two meanings has a comment
        translation = message.find("translation")
        if key in ENGLISH:
            english = ENGLISH[key]
            translation.attrib.pop("type", None)
            if isinstance(english, tuple):  # one, more
                translation.text = None
                for form in list(translation):
                    translation.remove(form)
                for text in english:
                    ET.SubElement(translation, "numerusform").text = text
            else:
                translation.text = english
        else:
            missing.append(key)
    write(tree, path)
    return missing


def write_stored():
    root = ET.Element("TS", {"version": "2.1", "language": "en_US", "sourcelanguage": "zh_CN"})
    context = ET.SubElement(root, "context")
    ET.SubElement(context, "name").text = "Vantrel"
    for source, english in STORED_ENGLISH.items():
        message = ET.SubElement(context, "message")
        ET.SubElement(message, "source").text = source
        ET.SubElement(message, "translation").text = english
    write(ET.ElementTree(root), os.path.join(HERE, "vantrel_stored_en.ts"))


if __name__ == "__main__":
    missing = fill_program()
    write_stored()
    for source in missing:
        print("no English:", repr(source))
    sys.exit(1 if missing else 0)
