// Stand-in for Xiaohongshu's request-signing script. The platform's own
// script goes in its place (XhsSignScript names the file): it defines
// getSign(path, data), whose value holds the signature headers "X-s" and
// "X-t", and ends with the entry call below, which the app replaces by the
// call for one request.
function getSign(path, data) {
  var t = Date.now();
  var text = String(t) + path + (data === null || data === undefined ? '' : JSON.stringify(data));
  var h1 = 0x811c9dc5, h2 = 0x1b873593;
  for (var i = 0; i < text.length; i++) {
    var c = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x01000193) >>> 0;
    h2 = Math.imul(h2 ^ c, 0x5bd1e995) >>> 0;
  }
  var hex = ('00000000' + h1.toString(16)).slice(-8) + ('00000000' + h2.toString(16)).slice(-8);
  return {"X-s": "XYW_" + hex, "X-t": t};
}
getSign(param1, JSON.parse(param2))
