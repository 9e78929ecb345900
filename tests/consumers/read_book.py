"""Prints what a reader of an EPUB book finds in it, read with ebooklib and each page parsed as XML.

Output, UTF-8, one item a line, in reading order:
  title<TAB>the book's title
  language<TAB>its language
  post<TAB>title<TAB>category<TAB>date<TAB>pictures in the body<TAB>comments<TAB>relays
  category<TAB>name<TAB>titles of its posts, joined by " | "
  missing<TAB>what a page or the contents link to that the book does not hold
"""
import posixpath
import sys
import xml.etree.ElementTree as ET

import ebooklib
from ebooklib import epub

XHTML = "{http://www.w3.org/1999/xhtml}"


def text(element):
    return " ".join("".join(element.itertext()).split())


def classes(element):
    return (element.get("class") or "").split()


def first(element, tag, cls):
    for found in element.iter(XHTML + tag):
        if cls in classes(found):
            return found
    return None


def main(path):
    book = epub.read_epub(path, {"ignore_ncx": True})
    print("title\t" + book.get_metadata("DC", "title")[0][0])
    print("language\t" + book.get_metadata("DC", "language")[0][0])
    items = {item.get_name(): item for item in book.get_items()}
    pictures = {item.get_name() for item in book.get_items_of_type(ebooklib.ITEM_IMAGE) if item.get_content()}
    ids = {name: {e.get("id") for e in ET.fromstring(item.get_content()).iter() if e.get("id")}
           for name, item in items.items() if name.endswith(".xhtml")}

    def check_link(page, href):
        target, _, fragment = posixpath.normpath(posixpath.join(posixpath.dirname(page), href)).partition("#")
        if target not in ids or (fragment and fragment not in ids[target]):
            print("missing\t" + href)

    for idref, _ in book.spine:
        item = book.get_item_with_id(idref)
        root = ET.fromstring(item.get_content())
        for image in root.iter(XHTML + "img"):
            name = posixpath.normpath(posixpath.join(posixpath.dirname(item.get_name()), image.get("src")))
            if name not in pictures:
                print("missing\t" + name)
        for link in root.iter(XHTML + "a"):
            if not link.get("href", "").startswith("http"):
                check_link(item.get_name(), link.get("href"))
        for article in root.iter(XHTML + "article"):
            body = first(article, "div", "body")
            comments = first(article, "section", "comments")
            relays = first(article, "section", "relays")
            print("\t".join(["post", text(article.find(XHTML + "h2")), text(first(article, "span", "category")),
                             text(first(article, "span", "date")), str(len(list(body.iter(XHTML + "img")))),
                             str(len(list(comments.iter(XHTML + "li")))) if comments is not None else "0",
                             str(len(list(relays.iter(XHTML + "li")))) if relays is not None else "0"]))
        for section in root.iter(XHTML + "section"):
            if section.get("id") != "categories":
                continue
            for entry in section.find(XHTML + "ol").findall(XHTML + "li"):
                posts = entry.find(XHTML + "ol")
                if posts is not None:
                    titles = [text(post) for post in posts.findall(XHTML + "li")]
                    print("category\t" + text(entry.find(XHTML + "span")) + "\t" + " | ".join(titles))


if __name__ == "__main__":
    main(sys.argv[1])
