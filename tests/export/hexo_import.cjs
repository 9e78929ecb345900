// Imports a WordPress file into a Hexo site with the site's WordPress migrator, then builds the site.
// Hexo's migrator leaves a worker pool running, so the script ends the process itself once both are done.
'use strict';
const path = require('node:path');
const Hexo = require('hexo');

async function main() {
  const [site, wordpressFile] = process.argv.slice(2);
  if (!site || !wordpressFile) throw new Error('usage: hexo_import.cjs SITE WORDPRESS_FILE');
  const hexo = new Hexo(path.resolve(site), { silent: true });
  await hexo.init();
  await hexo.call('migrate', { _: ['wordpress', path.resolve(wordpressFile)] });
  await hexo.exit();
  const builder = new Hexo(path.resolve(site), { silent: true });
  await builder.init();
  await builder.call('generate', {});
  await builder.exit();
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error(error);
    process.exit(1);
  });
