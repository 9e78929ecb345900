// The book of a backed-up blog and the archive's contents page, opened from file:// in Chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launchOfflineChromium } from './offline_chromium.mjs';
import { backUpSimulatedBlog } from './simulated_backup.mjs';

const blog = { id: 'booklover', password: 'pages', title: '책으로 읽는 블로그' };
const shape = { pages: 2, 'posts-per-page': 3 };

let backup;
let browser;
let unpacked;

function fileUrl(file) {
  return pathToFileURL(file).href;
}

// The search index as the contents page loads it: the post's text by list page and place.
function searchTexts() {
  const script = fs.readFileSync(path.join(backup.archive, 'contents_index.js'), 'utf8');
  return new Function(`${script}; return plimoSearchTexts;`)();
}

// A Hangul word that only one post holds, with that post.
function wordOfOnePost() {
  const texts = searchTexts();
  const holders = new Map();
  for (const [post, text] of Object.entries(texts))
    for (const word of new Set(text.toLowerCase().split(/\s+/).filter((word) => /[\uac00-\ud7a3]{2,}/.test(word))))
      holders.set(word, [...(holders.get(word) ?? []), post]);
  const found = [...holders].find(([, posts]) => posts.length === 1);
  assert.ok(found, 'some word is found in one post only');
  return { word: found[0], post: found[1][0] };
}

before(
  async () => {
    backup = await backUpSimulatedBlog(blog, shape);
    unpacked = path.join(backup.archive, '..', 'unpacked-book');
    execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-e', path.join(backup.archive, '블로그.epub'), unpacked]);
    browser = await launchOfflineChromium();
  },
  { timeout: 180_000 },
);

after(async () => {
  await browser?.close();
  backup?.remove();
});

test('a chapter of the book shows its Korean posts and their pictures', async () => {
  const { page } = browser;
  await page.goto(fileUrl(path.join(unpacked, 'EPUB', 'P1.xhtml')), { waitUntil: 'load' });
  assert.equal(await page.evaluate(() => document.contentType), 'application/xhtml+xml');
  const titles = await page.locator('article h2').allTextContents();
  assert.equal(titles.length, 3);
  for (const title of titles) assert.match(title, /[\uac00-\ud7a3]/);

  // Hangul drawn with a font that has it differs from a character that no font has.
  const hangulDrawn = await page.evaluate(() => {
    const pixels = (text) => {
      const canvas = document.createElement('canvas');
      canvas.width = 60;
      canvas.height = 30;
      const context = canvas.getContext('2d');
      context.font = `20px ${getComputedStyle(document.body).fontFamily}`;
      context.fillText(text, 5, 22);
      return Array.from(context.getImageData(0, 0, 60, 30).data).join();
    };
    return pixels('한글') !== pixels('\u{F0000}\u{F0001}');
  });
  assert.ok(hangulDrawn, 'Hangul is drawn with a font of its own');

  const images = await page.evaluate(() =>
    [...document.images].map((image) => ({ src: image.currentSrc, shown: image.complete && image.naturalWidth > 0 })),
  );
  assert.ok(images.length >= 6, `${images.length} pictures`);
  for (const image of images) {
    assert.ok(image.shown, `${image.src} is not shown`);
    assert.ok(image.src.startsWith(fileUrl(path.join(unpacked, 'EPUB', 'images'))), image.src);
  }
  const commentPictures = await page.locator('section.comments img').count();
  assert.ok(commentPictures > 0, 'the comments show their avicons');
  if (process.env.PLIMO_BOOK_SCREENSHOT) await page.screenshot({ path: process.env.PLIMO_BOOK_SCREENSHOT, fullPage: false });
});

test('the contents page finds the posts that hold a word and opens the one chosen', async () => {
  const { page } = browser;
  const { word, post } = wordOfOnePost();
  await page.goto(fileUrl(path.join(backup.archive, '목차.html')), { waitUntil: 'load' });
  const posts = page.locator('li[data-post]');
  assert.equal(await posts.count(), 6);
  await page.locator('#search').fill(word);
  const shown = await page.locator('li[data-post]:visible').evaluateAll((items) =>
    items.map((item) => item.getAttribute('data-post')),
  );
  assert.deepEqual(shown, [post]);
  assert.equal(await page.locator('div.contents-group:visible').count(), 1);

  await page.locator('#search').fill('');
  assert.equal(await page.locator('li[data-post]:visible').count(), 6);

  await page.locator('#search').fill(word);
  await page.locator(`li[data-post="${post}"] a`).click();
  const listPage = fileUrl(path.join(backup.archive, `P${post.split('-')[0]}.html`));
  await page.waitForURL((url) => url.href.split('#')[0] === listPage);
});

test('no request left file://, and no script failed', () => {
  assert.deepEqual(browser.outsideRequests, []);
  assert.deepEqual(browser.scriptErrors, []);
});
