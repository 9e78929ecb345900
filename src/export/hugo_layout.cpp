/*
 * Supplies the templates and stylesheet that the Hugo site writer copies into the site folder,
 * kept as raw string constants. baseof.html is the frame that single, list, taxonomy and terms
 * fill through their "main" block, while post-list.html and responses.html are partials those
 * pages call. HugoLayoutFiles builds the list once on its first call and returns it by reference,
 * so callers may keep it.
 */
#include "export/hugo_layout.hpp"

namespace plimo {
namespace {

// The frame of every page: the title puts the page's title before the site's except on the home
// page, and its links go through relURL so that the site's relativeURLs setting can make them work
// from a folder.
constexpr std::string_view kBaseOf = R"(<!DOCTYPE html>
<html lang="ko">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{ if not .IsHome }}{{ .Title }} - {{ end }}{{ .Site.Title }}</title>
<link rel="stylesheet" href="{{ "style.css" | relURL }}">
</head>
<body>
<header class="site">
<a class="site-title" href="{{ "/" | relURL }}">{{ .Site.Title }}</a>
<nav><a href="{{ "/" | relURL }}">모든 글</a><a href="{{ "categories/" | relURL }}">분류</a></nav>
</header>
<main>
{{ block "main" . }}{{ end }}
</main>
<footer class="site">Plimo 블로그에서 옮겨 온 글입니다.</footer>
</body>
</html>
)";

// A single post: the datetime attribute uses Go's reference layout with its zone, and the shown
// date uses the same reference in a Korean form. Attachments and serviceaddress come from the
// front matter keys HugoFrontMatter writes, and each section is left out when its key is absent.
constexpr std::string_view kSingle = R"({{ define "main" }}
<article class="post">
<h1>{{ .Title }}</h1>
<p class="meta">
{{- if not .Date.IsZero }}<time datetime="{{ .Date.Format "2006-01-02T15:04:05-07:00" }}">{{ .Date.Format "2006년 1월 2일 15:04" }}</time>{{ end }}
{{- range .GetTerms "categories" }}<a class="category" href="{{ .RelPermalink }}">{{ .LinkTitle }}</a>{{ end -}}
</p>
<div class="body">
{{ .Content }}
</div>
{{- with .Params.attachments }}
<section class="attachments">
<h2>첨부 파일</h2>
<ul>{{ range . }}<li><a href="{{ .file }}" download>{{ .name }}</a></li>{{ end }}</ul>
</section>
{{- end }}
{{ partial "responses.html" . }}
{{- with .Params.serviceaddress }}
<p class="old-address">처음 실렸던 곳: <a href="{{ . }}">{{ . }}</a></p>
{{- end }}
</article>
{{ end }}
)";

// Comments and relays under a post: each comment's depth, already capped by the page writer, picks
// a depth-N class that the stylesheet indents, and a relay's author becomes a link only when it
// has a url.
constexpr std::string_view kResponses = R"({{- with .Params.comments }}
<section class="comments">
<h2>덧글 {{ len . }}개</h2>
<ol>
{{- range . }}
<li class="comment depth-{{ .depth }}">
<p class="who"><span class="author">{{ .author }}</span> <time>{{ .date }}</time></p>
<p class="text">{{ .text }}</p>
</li>
{{- end }}
</ol>
</section>
{{- end }}
{{- with .Params.relays }}
<section class="relays">
<h2>엮인글 {{ len . }}개</h2>
<ol>
{{- range . }}
<li class="relay">
<p class="who">{{ if .url }}<a class="author" href="{{ .url }}">{{ .author }}</a>{{ else }}<span class="author">{{ .author }}</span>{{ end }} <time>{{ .date }}</time></p>
<p class="text">{{ .text }}</p>
</li>
{{- end }}
</ol>
</section>
{{- end }}
)";

// The paged list shared by the home, section and category pages: on the home page it lists every
// regular page rather than the home's own children, 30 to a page. The page links appear only when
// there is more than one page.
constexpr std::string_view kPostList = R"({{ $pages := .Pages }}
{{- if .IsHome }}{{ $pages = site.RegularPages }}{{ end }}
{{- $paginator := .Paginate $pages 30 }}
<ul class="posts">
{{- range $paginator.Pages }}
<li><a href="{{ .RelPermalink }}">{{ .Title }}</a>
<span class="meta">
{{- if not .Date.IsZero }}<time datetime="{{ .Date.Format "2006-01-02T15:04:05-07:00" }}">{{ .Date.Format "2006-01-02" }}</time>{{ end }}
{{- range .GetTerms "categories" }}<span class="category">{{ .LinkTitle }}</span>{{ end }}
{{- with .Params.comments }}<span class="count">덧글 {{ len . }}</span>{{ end -}}
</span></li>
{{- end }}
</ul>
{{- if gt $paginator.TotalPages 1 }}
<nav class="pages">
{{- if $paginator.HasPrev }}<a href="{{ $paginator.Prev.URL }}">← 최근 글</a>{{ end }}
<span>{{ $paginator.PageNumber }} / {{ $paginator.TotalPages }}</span>
{{- if $paginator.HasNext }}<a href="{{ $paginator.Next.URL }}">지난 글 →</a>{{ end }}
</nav>
{{- end }}
)";

// The default list page, also used for the home page, whose heading is then a fixed label instead
// of a title.
constexpr std::string_view kList = R"({{ define "main" }}
<h1>{{ if .IsHome }}모든 글{{ else }}{{ .Title }}{{ end }}</h1>
{{ partial "post-list.html" . }}
{{ end }}
)";

// A single category's page, headed by a label and then the category's name.
constexpr std::string_view kTaxonomy = R"({{ define "main" }}
<h1><span class="label">분류</span> {{ .Title }}</h1>
{{ partial "post-list.html" . }}
{{ end }}
)";

// The page of all categories, most used first, each with its count of posts.
constexpr std::string_view kTerms = R"({{ define "main" }}
<h1>분류</h1>
<ul class="terms">
{{- range .Data.Terms.ByCount }}
<li><a href="{{ .Page.RelPermalink }}">{{ .Page.Title }}</a> <span class="count">글 {{ .Count }}개</span></li>
{{- end }}
</ul>
{{ end }}
)";

// keep-all stops Korean words breaking inside a word, while overflow-wrap anywhere still breaks
// long unbroken strings such as addresses. The depth classes run to 4, matching kDeepestIndent in
// the page writer, and narrow screens shrink their indents.
constexpr std::string_view kStyleSheet = R"(:root {
  --text: #222;
  --quiet: #6b6b6b;
  --line: #e2e2e2;
  --accent: #2b5d8a;
  --paper: #fdfdfb;
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body {
  margin: 0;
  color: var(--text);
  background: var(--paper);
  font-family: "Noto Sans KR", "Nanum Gothic", "NanumGothic", "Malgun Gothic", "Apple SD Gothic Neo", sans-serif;
  font-size: 17px;
  line-height: 1.75;
  word-break: keep-all;
  overflow-wrap: anywhere;
}
a { color: var(--accent); }
header.site, main, footer.site { max-width: 46rem; margin: 0 auto; padding: 0 1.25rem; }
header.site {
  display: flex;
  flex-wrap: wrap;
  align-items: baseline;
  justify-content: space-between;
  gap: 0.5rem 1.5rem;
  padding-top: 1.5rem;
  padding-bottom: 1rem;
  border-bottom: 1px solid var(--line);
}
.site-title { font-size: 1.35rem; font-weight: bold; color: var(--text); text-decoration: none; min-width: 0; }
header.site nav { display: flex; gap: 1rem; }
header.site nav a { text-decoration: none; }
h1 { font-size: 1.6rem; line-height: 1.4; margin: 2rem 0 0.5rem; }
h1 .label { color: var(--quiet); font-weight: normal; margin-right: 0.4rem; }
h2 { font-size: 1.1rem; margin: 2.5rem 0 0.75rem; padding-bottom: 0.3rem; border-bottom: 1px solid var(--line); }
.meta { color: var(--quiet); font-size: 0.9rem; margin: 0 0 1.5rem; display: flex; flex-wrap: wrap; gap: 0 0.9rem; }
.meta .category, .meta a.category { color: var(--accent); }
.body img, .body video { max-width: 100%; height: auto; }
.body table { max-width: 100%; display: block; overflow-x: auto; }
.body pre { overflow-x: auto; white-space: pre-wrap; }
.attachments ul { padding-left: 1.2rem; }
.comments ol, .relays ol { list-style: none; padding: 0; margin: 0; }
.comment, .relay { padding: 0.7rem 0.9rem; margin: 0 0 0.6rem; background: #f3f4f1; border-radius: 6px; }
.comment.depth-1 { margin-left: 1.5rem; }
.comment.depth-2 { margin-left: 3rem; }
.comment.depth-3 { margin-left: 4.5rem; }
.comment.depth-4 { margin-left: 6rem; }
.who { margin: 0; font-size: 0.9rem; color: var(--quiet); }
.who .author { font-weight: bold; color: var(--text); margin-right: 0.5rem; }
.who a.author { color: var(--accent); }
.comment .text, .relay .text { margin: 0.25rem 0 0; white-space: pre-wrap; }
.old-address { margin-top: 2.5rem; font-size: 0.85rem; color: var(--quiet); }
ul.posts, ul.terms { list-style: none; padding: 0; margin: 1rem 0; }
ul.posts li { padding: 0.8rem 0; border-bottom: 1px solid var(--line); }
ul.posts li > a { font-size: 1.08rem; text-decoration: none; }
ul.posts .meta { margin: 0.2rem 0 0; }
ul.terms li { padding: 0.4rem 0; }
.count { color: var(--quiet); font-size: 0.9rem; }
nav.pages { display: flex; justify-content: space-between; gap: 1rem; margin: 1.5rem 0; }
footer.site { margin-top: 3rem; padding-top: 1rem; padding-bottom: 2rem; border-top: 1px solid var(--line); color: var(--quiet); font-size: 0.85rem; }
@media (max-width: 480px) {
  body { font-size: 16px; }
  h1 { font-size: 1.35rem; }
  .comment.depth-1 { margin-left: 0.8rem; }
  .comment.depth-2 { margin-left: 1.6rem; }
  .comment.depth-3, .comment.depth-4 { margin-left: 2.4rem; }
}
)";

}  // namespace

// Paths are '/'-separated and relative to the site folder; the writer creates only the folders it
// lists in Begin, so a new file here must go in one of those.
const std::vector<SiteFile>& HugoLayoutFiles() {
  static const std::vector<SiteFile> files = {
      {"layouts/_default/baseof.html", kBaseOf},       {"layouts/_default/single.html", kSingle},
      {"layouts/_default/list.html", kList},           {"layouts/_default/taxonomy.html", kTaxonomy},
      {"layouts/_default/terms.html", kTerms},         {"layouts/partials/post-list.html", kPostList},
      {"layouts/partials/responses.html", kResponses}, {"static/style.css", kStyleSheet},
  };
  return files;
}

}  // namespace plimo
