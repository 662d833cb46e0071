/*
 * Builds the JavaScript that marks, clears and finds text in a page; the caller runs it. These
 * scripts are functions called at once, with the shared helpers ahead of their body. Marks are
 * kept in the page as spans and the find position in a window variable, so a newly loaded page
 * starts without either.
 */
#include "draw/html/HtmlScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Shared by the scripts: the page's text nodes and the occurrences of a
// text in one of them, with the whole-word rule of the search (letters,
// digits and '_' make words; ideographs and kana are words of their own).
const char* const kCommon = R"JS(
var cbIsWord = function(c) {
  return c !== undefined && c !== '' && /[\p{L}\p{N}_]/u.test(c) &&
         !/[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}]/u.test(c);
};
var cbTextNodes = function() {
  var list = [];
  if (!document.body) return list;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {acceptNode: function(n) {
    var p = n.parentNode ? n.parentNode.nodeName : '';
    return (p === 'SCRIPT' || p === 'STYLE' || p === 'NOSCRIPT') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
  }});
  for (var n = walker.nextNode(); n; n = walker.nextNode()) list.push(n);
  return list;
};
var cbMatches = function(node, text, flags) {
  var hay = node.data, needle = text, out = [], at = 0;
  if (!(flags & 4)) { hay = hay.toLowerCase(); needle = needle.toLowerCase(); }
  if (!needle.length || hay.length !== node.data.length) return out;
  while ((at = hay.indexOf(needle, at)) >= 0) {
    var end = at + needle.length, d = node.data;
    var ok = !(flags & 2) || (!(cbIsWord(d[at - 1]) && cbIsWord(d[at])) && !(cbIsWord(d[end]) && cbIsWord(d[end - 1])));
    if (ok) { out.push(at); at = end; } else { at += 1; }
  }
  return out;
};
var cbClear = function(id) {
  var spans = document.querySelectorAll('span[data-cb-mark]');
  for (var i = 0; i < spans.length; ++i) {
    var s = spans[i];
    if ((s.getAttribute('id') || '') !== id) continue;
    var parent = s.parentNode;
    parent.replaceChild(document.createTextNode(s.getAttribute('data-cb-mark')), s);
    parent.normalize();
  }
};
)JS";

// One arg call fills all three places, so a "%1" in the searched text is not taken for a
// placeholder. JSON quoting keeps quotes and backslashes in it as data.
QString Call(const char* body, const QJsonArray& args) {
  return QString("(function(args){%1%2})(%3)")
      .arg(QString::fromUtf8(kCommon), QString::fromUtf8(body),
           QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
}

}  // namespace

// Gives the number of marks, or -1 without a body. Each node is split from its last match back, so
// earlier offsets stay valid: for "bc" in "abcabc" the matches are 1 and 4, and splitting at 4
// first leaves 1 in place. data-cb-mark keeps the original text for cbClear, since a marked space
// is shown as a no-break space.
QString HighlightScript(const QString& text, int flags, const QString& style, const QString& id) {
  return Call(R"JS(
var text = args[0], flags = args[1], style = args[2], id = args[3];
if (id) cbClear(id);
if (!document.body) return -1;
var count = 0;
cbTextNodes().forEach(function(node) {
  var found = cbMatches(node, text, flags);
  for (var k = found.length - 1; k >= 0; --k) {
    var mid = node.splitText(found[k]);
    mid.splitText(text.length);
    var span = document.createElement('span');
    if (id) span.setAttribute('id', id);
    span.style.cssText = style;
    span.setAttribute('data-cb-mark', mid.data);
    span.textContent = text === ' ' ? '\u00a0' : mid.data;
    mid.parentNode.replaceChild(span, mid);
    ++count;
  }
});
return count;
)JS",
              QJsonArray{text, flags, style, id});
}

// An empty id removes the marks that were made without one.
QString ClearHighlightsScript(const QString& id) {
  return Call("cbClear(args[0]); return 0;", QJsonArray{id});
}

// Matches are collected afresh at each call; only the index carries over, and a new text or new
// flags reset it. Gives 0 for no match, 1 for a match and 2 after wrapping: with three matches the
// fourth call selects the first again and gives 2.
QString FindNextScript(const QString& text, int flags) {
  return Call(R"JS(
var text = args[0], flags = args[1];
var st = window.cbFindState || (window.cbFindState = {text: null, flags: 0, index: -1});
if (st.text !== text || st.flags !== flags) { st.text = text; st.flags = flags; st.index = -1; }
var all = [];
cbTextNodes().forEach(function(n) { cbMatches(n, text, flags).forEach(function(o) { all.push([n, o]); }); });
if (!all.length) { st.index = -1; return 0; }
var wrapped = false;
st.index += 1;
if (st.index >= all.length) { st.index = 0; wrapped = true; }
var hit = all[st.index], range = document.createRange();
range.setStart(hit[0], hit[1]);
range.setEnd(hit[0], hit[1] + text.length);
var selection = window.getSelection();
selection.removeAllRanges();
selection.addRange(range);
if (hit[0].parentElement) hit[0].parentElement.scrollIntoView({block: 'center'});
return wrapped ? 2 : 1;
)JS",
              QJsonArray{text, flags});
}

// Null tells a page without a body from one whose body is empty.
QString BodyTextScript() { return "document.body ? document.body.innerText : null"; }
