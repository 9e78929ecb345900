// What a reader sees of an archive: its pages at a desktop's and at a phone's width, whether any text
// lies on other text, and whether a page is wider than the window.
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const kWidths = [1100, 390];

// The pages a reader opens first, by the names their pictures take.
export function readerPages(commentPage) {
  return [
    { name: 'contents', file: '목차.html' },
    { name: 'list', file: 'P1.html' },
    { name: 'comments', file: commentPage },
    { name: 'index', file: 'index.html' },
  ];
}

export async function openAtWidth(page, archive, file, width) {
  await page.setViewportSize({ width, height: 800 });
  await page.goto(pathToFileURL(path.join(archive, file)).href, { waitUntil: 'load' });
}

// The boxes of the visible runs of text, each with the text it holds; a run that wraps gives one box a
// line.
export function textBoxes(page) {
  return page.evaluate(() => {
    const boxes = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(), run = 0; node; node = walker.nextNode(), run++) {
      if (!node.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const rect of range.getClientRects())
        if (rect.width > 0 && rect.height > 0)
          boxes.push({ run, text: node.textContent.trim(), left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom });
    }
    return boxes;
  });
}

// Pairs of different runs of text whose boxes share more than a pixel each way.
export function overlappingTexts(boxes) {
  const overlaps = [];
  for (let first = 0; first < boxes.length; first++)
    for (let second = first + 1; second < boxes.length; second++) {
      const a = boxes[first];
      const b = boxes[second];
      if (a.run === b.run) continue;
      const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (across > 1 && down > 1) overlaps.push(`"${a.text}" on "${b.text}"`);
    }
  return overlaps;
}

// How far the page reaches past the right edge of the window, in pixels.
export function overflowWidth(page) {
  return page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
}

// A picture of each page at each width into folder, named page-width.png; returns the paths.
export async function takeReaderViews(page, archive, commentPage, folder) {
  const taken = [];
  for (const width of kWidths)
    for (const { name, file } of readerPages(commentPage)) {
      await openAtWidth(page, archive, file, width);
      const picture = path.join(folder, `${name}-${width}.png`);
      await page.screenshot({ path: picture });
      taken.push(picture);
    }
  return taken;
}
