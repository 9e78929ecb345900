// Pictures of an archive as a reader sees it: the contents page, a list page, a comment page and the
// index, each at a desktop's and at a phone's width.
// Usage: node archive_screenshots.mjs FOLDER (PLIMO_SIM and PLIMO_BACKUP name the built programs).
import fs from 'node:fs';
import path from 'node:path';

import { launchOfflineChromium } from './offline_chromium.mjs';
import { takeReaderViews } from './reader_views.mjs';
import { backUpSimulatedBlog } from './simulated_backup.mjs';

const folder = path.resolve(process.argv[2] ?? 'screenshots/archive');
fs.mkdirSync(folder, { recursive: true });

const backup = await backUpSimulatedBlog(
  { id: 'demo', password: 'demo', title: '데모 블로그' },
  { pages: 2, 'posts-per-page': 3 },
);
const browser = await launchOfflineChromium();
try {
  const commentPage = fs
    .readdirSync(path.join(backup.archive, 'comment'))
    .filter((name) => name.startsWith('R1'))
    .sort()[0];
  const pictures = await takeReaderViews(browser.page, backup.archive, `comment/${commentPage}`, folder);
  if (browser.outsideRequests.length > 0) console.error('requests outside file://:', browser.outsideRequests);
  for (const picture of pictures) console.log(`screenshot-archive: ${picture}`);
} finally {
  await browser.close();
  backup.remove();
}
