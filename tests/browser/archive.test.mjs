// The archive read later without the service: a backed-up blog opened from file:// in Chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { launchOfflineChromium } from './offline_chromium.mjs';
import {
  kWidths,
  openAtWidth,
  overflowWidth,
  overlappingTexts,
  takeReaderViews,
  textBoxes,
} from './reader_views.mjs';
import { backUpSimulatedBlog } from './simulated_backup.mjs';

const blog = { id: 'reader', password: 'offline', title: '오프라인으로 읽는 블로그' };
// Two list pages, so that the second is the last and its next link leads past it.
const shape = { pages: 2, 'posts-per-page': 3 };

let backup;
let browser;

function archiveUrl(relative) {
  return pathToFileURL(path.join(backup.archive, relative)).href;
}

// Read through the C library's code page 949, which has every character of the code page: Node's
// euc-kr decoder lacks the extended ones (똠 among them).
function savedText(relative) {
  return execFileSync('iconv', ['-f', 'CP949', '-t', 'UTF-8', path.join(backup.archive, relative)], {
    encoding: 'utf8',
  });
}

function collapsed(text) {
  return text.replace(/\s+/g, ' ').trim();
}

// The runs of text between tags that hold Hangul, as a reader of the saved bytes would expect to see them.
function koreanTexts(html) {
  return [...html.matchAll(/>([^<>]*[\uac00-\ud7a3][^<>]*)</g)]
    .map((match) => collapsed(match[1]))
    .filter((text) => !text.includes('&'));
}

async function open(relative) {
  await browser.page.goto(archiveUrl(relative), { waitUntil: 'load' });
}

// Each image with where it came from and whether it was decoded.
function imagesOf(frame) {
  return frame.evaluate(() =>
    [...document.images].map((image) => ({
      written: image.getAttribute('src'),
      loadedFrom: image.currentSrc,
      shown: image.complete && image.naturalWidth > 0,
    })),
  );
}

// A post of the first page with its comment and relay pages, the comments showing an avicon; place is
// where it stands among the page's posts, as the contents page counts them.
function postWithComments() {
  const page = savedText('P1.html');
  const links = [...page.matchAll(/onclick="sublayer\('1','(\d+)','(\d+)'\)/g)];
  for (const [index, [, number, post]] of links.entries()) {
    const pages = [`comment/R1${number}${post}.html`, `comment/R2${number}${post}.html`];
    if (!pages.every((name) => fs.existsSync(path.join(backup.archive, name)))) continue;
    if (!savedText(pages[0]).includes('../avicon/')) continue;
    return { number, post, place: index + 1, commentPage: pages[0], relayPage: pages[1] };
  }
  throw new Error('no post on P1.html has saved comment pages with an avicon');
}

function savedPages() {
  const root = fs.readdirSync(backup.archive).filter((name) => name.endsWith('.html'));
  const comments = fs.readdirSync(path.join(backup.archive, 'comment')).map((name) => `comment/${name}`);
  return [...root, ...comments];
}

before(
  async () => {
    backup = await backUpSimulatedBlog(blog, shape);
    browser = await launchOfflineChromium();
  },
  { timeout: 180_000 },
);

after(async () => {
  await browser?.close();
  backup?.remove();
});

test('the index page names the blog and leads to the first list page', async () => {
  await open('index.html');
  const link = browser.page.locator('a[href="P1.html"]');
  assert.equal(await link.textContent(), blog.title);
  await link.click();
  await browser.page.waitForURL(archiveUrl('P1.html'));
});

test('every image of the first two list pages is shown from a file of the archive', async () => {
  for (const listPage of ['P1.html', 'P2.html']) {
    await open(listPage);
    const images = await imagesOf(browser.page);
    assert.ok(images.length >= 8, `${listPage} shows ${images.length} images`);
    for (const image of images) {
      assert.ok(image.shown, `${listPage}: ${image.written} is not shown`);
      assert.ok(image.loadedFrom.startsWith(archiveUrl('images/')), `${listPage}: ${image.loadedFrom}`);
    }
    const saved = savedText(listPage);
    assert.ok(
      images.some((image) => saved.includes(`showImage('${image.written}'`)),
      `among the images of ${listPage} is one that the page's own script writes`,
    );
  }
});

test('the navigation links go from page to page, and past the last page to the index', async () => {
  const { page } = browser;
  const visited = [];
  const remember = (frame) => frame === page.mainFrame() && visited.push(frame.url());
  page.on('framenavigated', remember);
  try {
    const next = () => page.getByRole('link', { name: '[다음페이지 ▶]' }).first();
    const previous = () => page.getByRole('link', { name: '[◀ 이전페이지]' }).first();
    await open('P1.html');
    await previous().click();
    await page.waitForURL(archiveUrl('P1.html'));
    await next().click();
    await page.waitForURL(archiveUrl('P2.html'));
    await previous().click();
    await page.waitForURL(archiveUrl('P1.html'));
    await next().click();
    await page.waitForURL(archiveUrl('P2.html'));
    visited.length = 0;
    await next().click();
    await page.waitForURL(archiveUrl('index.html'));
    assert.deepEqual(visited, [archiveUrl('P3.html'), archiveUrl('index.html')]);
  } finally {
    page.off('framenavigated', remember);
  }
});

test("a post's comment link shows its saved comment page, and its relay link the relay page", async () => {
  const { page } = browser;
  const { number, post, commentPage, relayPage } = postWithComments();
  await open('P1.html');
  const commentFrame = page.locator(`#CommentFrm${post}`);
  const relayFrame = page.locator(`#RewFrm${post}`);
  assert.ok(await commentFrame.isHidden());

  const showsSavedPage = async (name, savedPage) => {
    const frame = page.frame({ name });
    await frame.waitForURL(archiveUrl(savedPage));
    await frame.waitForLoadState('load');
    assert.equal(await frame.title(), '덧글 (P1)');
    const shown = collapsed(await frame.evaluate(() => document.body.textContent));
    const expected = koreanTexts(savedText(savedPage));
    assert.ok(expected.length > 0);
    for (const text of expected) assert.ok(shown.includes(text), `${savedPage} shows "${text}": ${shown}`);
    return imagesOf(frame);
  };

  await page.locator(`#Com${number}`).click();
  await commentFrame.waitFor({ state: 'visible' });
  assert.ok(await relayFrame.isHidden());
  const icons = (await showsSavedPage(`CommentFrm${post}`, commentPage)).filter((image) =>
    image.written.includes('avicon'),
  );
  assert.ok(icons.length > 0);
  for (const icon of icons) {
    assert.ok(icon.shown, `${icon.written} is not shown`);
    assert.ok(icon.loadedFrom.startsWith(archiveUrl('avicon/')), icon.loadedFrom);
  }

  await page.locator(`#Rew${number}`).click();
  await relayFrame.waitFor({ state: 'visible' });
  assert.ok(await commentFrame.isHidden());
  await showsSavedPage(`RewFrm${post}`, relayPage);
});

test('Korean titles and comments read as written', async () => {
  const { page } = browser;
  await open('P1.html');
  assert.equal(await page.evaluate(() => document.characterSet), 'EUC-KR');
  const savedTitle = savedText('P1.html').match(/^<TITLE>(.*?)<\/TITLE>/s)[1];
  assert.match(savedTitle, /[\uac00-\ud7a3]/);
  assert.equal(await page.title(), savedTitle);
  const postTitles = await page.evaluate(() =>
    [...document.querySelectorAll('.itemSubjectBoldfont')].map((title) => `${title.textContent}/`).join(''),
  );
  assert.equal(postTitles, savedTitle);

  // A comment page as the comment step writes it, checked byte for byte by its own test: Hanja and two
  // names give a browser too little Hangul to guess the code page from.
  const hanja = path.join(process.env.PLIMO_TEST_DATA, 'comment_pages/hanja_comments/expected/R12512.html');
  await page.goto(pathToFileURL(hanja).href);
  assert.equal(await page.title(), '덧글 (P1)');
  const shown = collapsed(await page.evaluate(() => document.body.innerText));
  for (const text of ['선비', '學而時習之 不亦說乎', '有朋自遠方來 不亦樂乎', '[원본글]'])
    assert.ok(shown.includes(text), `"${text}" in ${shown}`);
});

test('paper.css is applied, and all of it is kept but the borders written without unit and hash', async () => {
  const { page } = browser;
  await open('P1.html');
  const style = await page.evaluate(() => {
    const body = getComputedStyle(document.body);
    const title = getComputedStyle(document.querySelector('.itemSubjectBoldfont'));
    return { font: body.fontFamily, size: body.fontSize, color: body.color, titleWeight: title.fontWeight };
  });
  assert.deepEqual(style, {
    font: '돋움, 굴림, seoul, verdana, arial',
    size: '12px',
    color: 'rgb(64, 64, 64)',
    titleWeight: '700',
  });

  // A file:// sheet's rules cannot be read from its page; the same text in a page of the same
  // (quirks) mode shows what the parser keeps.
  const sheet = savedText('paper.css');
  await page.setContent(`<style>${sheet}</style>`);
  const dropped = await page.evaluate((source) => {
    const rules = [...source.replace(/\/\*.*?\*\//gs, '').matchAll(/([^{}]+)\{([^}]*)\}/g)];
    const parsed = document.styleSheets[0].cssRules;
    if (parsed.length !== rules.length) return [`${parsed.length} of ${rules.length} rules kept`];
    const lost = [];
    rules.forEach(([, selector, body], index) => {
      for (const declaration of body.split(';').map((item) => item.trim()).filter(Boolean)) {
        const property = declaration.slice(0, declaration.indexOf(':')).trim();
        const longhands = [...parsed[index].style];
        if (!longhands.some((name) => name === property || name.startsWith(`${property}-`)))
          lost.push(`${selector.trim()} { ${declaration} }`);
      }
    });
    return lost;
  }, sheet);
  assert.deepEqual(dropped, [
    '.box { border:1 solid C4CAD1 }',
    '.s_box { border:1 solid C4CAD1 }',
    '.ubox { border:1 solid C4CAD1 }',
    '.tbox { border:1 solid C4CAD1 }',
    '.fbox { border:1 solid DBD7CD }',
  ]);
});

test('every page of the archive shows every picture from the archive', async () => {
  const pages = savedPages();
  assert.ok(pages.some((name) => name.startsWith('comment/R2')), pages.join(' '));
  let pictures = 0;
  for (const name of pages) {
    await open(name);
    for (const image of await imagesOf(browser.page)) {
      assert.ok(image.shown, `${name}: ${image.written} is not shown`);
      assert.ok(image.loadedFrom.startsWith(archiveUrl('')), `${name}: ${image.loadedFrom}`);
      pictures++;
    }
  }
  assert.ok(pictures > pages.length, `${pictures} pictures on ${pages.length} pages`);
});

test('the contents page, list page, comment page and index read at a desktop and a phone width', async () => {
  const { page } = browser;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'plimo-views-'));
  try {
    const pictures = await takeReaderViews(page, backup.archive, postWithComments().commentPage, folder);
    assert.equal(pictures.length, 8);
    for (const picture of pictures) assert.ok(fs.statSync(picture).size > 1000, picture);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  for (const width of kWidths) {
    await openAtWidth(page, backup.archive, '목차.html', width);
    const boxes = await textBoxes(page);
    assert.ok(boxes.length > 8, `${boxes.length} runs of text at ${width} px`);
    assert.deepEqual(overlappingTexts(boxes), [], `at ${width} px`);
  }
  for (const file of ['목차.html', 'index.html']) {
    await openAtWidth(page, backup.archive, file, 390);
    assert.ok((await overflowWidth(page)) <= 0, `${file} is wider than a phone`);
  }
  await page.setViewportSize({ width: 1000, height: 800 });
});

test('a post of the contents page opens at the post, and the search finds the words of its comments', async () => {
  const { page } = browser;
  const { post, place, commentPage } = postWithComments();
  await open('목차.html');
  const entry = page.locator(`li[data-post="1-${place}"]`);
  const comment = koreanTexts(savedText(commentPage)).find((text) => text.split(' ').length > 1);
  assert.ok(comment, commentPage);
  await page.locator('#search').fill(comment);
  assert.ok(await entry.isVisible(), `"${comment}" finds the post it was written to`);

  await entry.locator('a').click();
  await page.waitForURL(`${archiveUrl('P1.html')}#${post}`);
  const top = await page.evaluate((name) => document.getElementsByName(name)[0].getBoundingClientRect().top, post);
  assert.ok(Math.abs(top) < 5, `the post's anchor stands ${top} px from the top`);
});

test('controls that need the service do nothing harmful offline', async () => {
  const { page } = browser;
  await open('P1.html');
  const category = page.locator('a[href^="javascript:parent.blogNev"]').first();
  const key = (await category.getAttribute('href')).match(/'(\d+)'\);?$/)[1];
  await category.click();
  await page.waitForURL(`${archiveUrl('목차.html')}#category-${key}`);
  assert.ok(await page.locator(`#category-${key}`).isVisible());

  await open('P1.html');
  const dialogs = [];
  page.on('dialog', (dialog) => dialogs.push(dialog.message()) && dialog.dismiss());
  await page.locator('a[href^="javascript:void("]').first().click();
  await page.waitForTimeout(200);
  assert.equal(page.url(), archiveUrl('P1.html'));
  assert.deepEqual(dialogs, []);

  await open(postWithComments().commentPage);
  assert.ok((await page.locator('form').count()) > 0, 'the service writes its comment form');
  for (const form of await page.locator('form').all()) assert.ok(await form.isHidden());
});

test('no request left file://, and no script of the pages failed', () => {
  assert.deepEqual(browser.outsideRequests, []);
  assert.deepEqual(browser.scriptErrors, []);
  // The comment page from the test data stands outside any archive, without its stylesheet and icons.
  const onArchivePages = browser.consoleErrors.filter(({ url }) => url.startsWith(archiveUrl('')));
  assert.deepEqual(onArchivePages, []);
});
