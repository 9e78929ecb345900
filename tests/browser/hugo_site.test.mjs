// A backed-up blog exported as a Hugo site, built by Debian's hugo with the site's own layout, and one
// of its posts opened from file:// in Chromium, on a desktop and on a phone.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

import { launchOfflineChromium } from './offline_chromium.mjs';
import { backUpSimulatedBlog } from './simulated_backup.mjs';

const runProgram = promisify(execFile);
const blog = { id: 'mover', password: 'moving', title: '이사 가는 블로그' };
const shape = { pages: 2, 'posts-per-page': 3, comments: 3, relays: 1, images: 2, attachments: 1 };

let backup;
let browser;
let postUrl;
let site;

// Pictures of what was checked, for a person to look at, when PLIMO_SCREENSHOTS names a folder.
async function keepScreenshot(page, name) {
  const folder = process.env.PLIMO_SCREENSHOTS;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: path.join(folder, name), fullPage: true });
}

before(
  async () => {
    backup = await backUpSimulatedBlog(blog, shape);
    const exportFolder = path.join(backup.archive, '..', 'export');
    await runProgram(process.env.PLIMO_BACKUP, ['export', '--to', 'hugo', '--out', exportFolder, backup.archive]);
    site = path.join(exportFolder, 'hugo');
    await runProgram(process.env.PLIMO_HUGO, ['--quiet', '--source', site, '--cacheDir', path.join(site, '.cache')]);
    const posts = path.join(site, 'public', 'posts');
    const first = fs.readdirSync(posts).filter((name) => /^\d+$/.test(name)).sort()[0];
    postUrl = pathToFileURL(path.join(posts, first, 'index.html')).href;
    browser = await launchOfflineChromium();
  },
  { timeout: 180_000 },
);

after(async () => {
  await browser?.close();
  backup?.remove();
});

test('a post shows its title, pictures, attachments, comments and relays', async () => {
  const { page } = browser;
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.goto(postUrl, { waitUntil: 'load' });
  assert.match(await page.locator('article h1').innerText(), /[\uac00-\ud7a3]/);
  assert.match(await page.locator('article .meta time').innerText(), /^\d{4}년 \d{1,2}월 \d{1,2}일 \d{2}:\d{2}$/);

  const pictures = await page.evaluate(() =>
    [...document.querySelectorAll('.body img')].map((image) => ({
      src: image.getAttribute('src'),
      shown: image.complete && image.naturalWidth > 0,
    })),
  );
  assert.equal(pictures.length, shape.images);
  for (const picture of pictures) assert.ok(picture.shown, `${picture.src} is shown`);

  const attachments = page.locator('.attachments li a');
  assert.equal(await attachments.count(), shape.attachments);
  const comments = page.locator('.comments li.comment');
  assert.equal(await comments.count(), shape.comments);
  const relays = page.locator('.relays li.relay');
  assert.equal(await relays.count(), shape.relays);
  for (const response of [...(await comments.all()), ...(await relays.all())]) {
    assert.ok(await response.isVisible());
    assert.match(await response.locator('.author').innerText(), /\S/);
    assert.match(await response.locator('.text').innerText(), /\S/);
  }

  assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('main')).maxWidth), 'none',
    'the site\'s stylesheet is applied');
  assert.deepEqual(browser.outsideRequests, []);
  assert.deepEqual(browser.scriptErrors, []);
  await keepScreenshot(page, 'hugo-post-1100.png');
});

test('on a phone the post fits the screen and no text lies over other text', async () => {
  const { page } = browser;
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(postUrl, { waitUntil: 'load' });
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
    'nothing is wider than the phone');

  const overlaps = await page.evaluate(() => {
    const blocks = [...document.querySelectorAll(
      '.site-title, header nav a, h1, .meta > *, .body p, .attachments li, .who, .comment .text, .relay .text, footer')];
    const found = [];
    for (let i = 0; i < blocks.length; ++i)
      for (let k = i + 1; k < blocks.length; ++k) {
        if (blocks[i].contains(blocks[k]) || blocks[k].contains(blocks[i])) continue;
        const a = blocks[i].getBoundingClientRect();
        const b = blocks[k].getBoundingClientRect();
        if (a.width === 0 || b.width === 0) continue;
        if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1)
          found.push(`${blocks[i].textContent.trim().slice(0, 20)} / ${blocks[k].textContent.trim().slice(0, 20)}`);
      }
    return found;
  });
  assert.deepEqual(overlaps, []);
  await keepScreenshot(page, 'hugo-post-390.png');
});

test('an old link into the archive\'s list page leads to the post\'s new page', async () => {
  const { page } = browser;
  const oldPage = path.join(site, 'public', 'P1.html');
  const [, anchor, folder] = fs.readFileSync(oldPage, 'utf8').match(/"(\d+)": "posts\/([^"]+)\/"/);
  await page.goto(`${pathToFileURL(oldPage).href}#${anchor}`);
  await page.waitForURL((url) => url.pathname.endsWith(`/posts/${folder}/`));
});
