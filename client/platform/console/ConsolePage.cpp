// The page that a browser gets from the console.
#include "client/platform/console/Console.h"

namespace GameFramework {

namespace {

/// It loads nothing from anywhere else.
constexpr const char* kPage = R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zeb Console</title>
<link rel="icon" href="data:,">
<style>
  * { box-sizing: border-box; }
  body { margin: 0; padding: 70px 20px 20px; font: 14px/1.4 sans-serif; color: #333; }
  nav { position: fixed; inset: 0 0 auto; display: flex; padding: 0 5px; background: #222; }
  nav a { padding: 0 15px; line-height: 50px; color: #aaa; text-decoration: none; }
  nav .brand { font-size: 18px; }
  nav .active { background: #000; color: #fff; }
  main { max-width: 1140px; margin: auto; border: 1px solid #ddd; border-radius: 4px; }
  #output { height: 600px; margin: 0; padding: 15px; overflow-y: auto; list-style: none; }
  .list-group-item { margin-bottom: 2px; padding: 8px 15px; white-space: pre-wrap; overflow-wrap: anywhere; }
  .list-group-item-danger { background: #f6dcdc; color: #9c2f2f; }
  .list-group-item-warning { background: #fbf3d5; color: #7d6018; }
  .list-group-item-info { background: #dcecf7; color: #27607f; }
  .glyphicon-flash::before { content: "\21af"; }
  .glyphicon-remove-sign::before { content: "\2716"; }
  .glyphicon-exclamation-sign::before { content: "\26a0"; }
  .glyphicon-info-sign::before { content: "\24d8"; }
  footer { display: flex; padding: 10px 15px; border-top: 1px solid #ddd; background: #f5f5f5; }
  footer label, footer input { padding: 6px 12px; border: 1px solid #ccc; font: inherit; }
  footer label { border-right: 0; background: #eee; }
  footer input { flex: 1; min-width: 0; }
</style>
</head>
<body>
<nav><a class="brand" href="#">Zeb</a><a class="active" href="#">Console</a><a href="#statics">Statics</a></nav>
<main>
  <ul id="output"></ul>
  <footer>
    <label for="input">COMMAND</label><input id="input" placeholder="Press ENTER to execute" autocomplete="off">
  </footer>
</main>
<script>
  const output = document.getElementById("output");
  const input = document.getElementById("input");
  let historyIndex = -1;
  /* The console's key is the first part of every address, whether or not the page's own ends in a slash. */
  const root = location.origin + "/" + location.pathname.split("/")[1] + "/";

  function get(url, then) {
    fetch(new URL(url, root), { cache: "no-store" }).then(reply => reply.ok && reply.text().then(then)).catch(() => {});
  }

  function refresh() {
    get("console/output", items => {
      const wasAtBottom = output.scrollHeight - output.scrollTop - output.clientHeight < 2;
      output.innerHTML = items;
      if (wasAtBottom) output.scrollTop = output.scrollHeight;
    });
  }

  function recall(index) {
    historyIndex = Math.max(index, -1);
    if (index < 0) input.value = "";
    else get("console/commandHistory?index=" + index, command => { input.value = command; });
  }

  const keys = {
    Enter() { const command = input.value; recall(-1); get(command, refresh); },
    ArrowUp() { recall(historyIndex + 1); },
    ArrowDown() { recall(historyIndex - 1); },
    Tab() { get("console/complete?command=" + encodeURIComponent(input.value), text => { if (text) input.value = text; }); },
    Escape() { recall(-1); },
  };

  input.addEventListener("keydown", event => {
    if (!keys[event.key]) return;
    event.preventDefault();
    keys[event.key]();
  });
  setInterval(refresh, 500);
  refresh();
</script>
</body>
</html>
)html";

}  // namespace

// Gives out the page whose script finds its own root: opened at /K or /K/, it takes K from the
// address and asks for /K/console/output, from which the listener strips /K before it matches
// routes. Addresses handed to `get`, typed commands among them, must therefore be relative. One
// that begins with a slash resolves against the bare origin, loses the key and is answered with
// 403. Each refresh replaces the whole list, but moves to its end only if it stood within 2 pixels
// of it, so that a reader who has scrolled up is not pulled down.
void Console::IndexHTMLContent(ConsoleContext& context) {
    // The literal goes out with nothing filled in, so whatever changes while the console runs has
    // to reach the page through its later requests. The sequence `)html"` must not occur inside
    // it, or the literal would end there. The handler leaves `pass` false, as `Route` set it, so
    // no later route runs. A request for / also ends here: `ContextOf` makes it "/index.html?", of
    // which the pattern matches "/index.html" and leaves the question mark over.
    ResponseExtension::WriteString(context.Response, kPage, "text/html");
}

}  // namespace GameFramework
