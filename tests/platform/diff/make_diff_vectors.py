#!/usr/bin/python3
# Writes diff_vectors.inc: expected diffs made by Debian's python3-diff-match-patch
# (apt-get install python3-diff-match-patch). Run offline; the tests only read
# the committed output:  /usr/bin/python3 make_diff_vectors.py > diff_vectors.inc
import random
import time

from diff_match_patch import diff_match_patch

dmp = diff_match_patch()  # time-out 1.0 s, as the app's engine


def literal(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '?':
            out.append('\\?')  # no trigraphs
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\r':
            out.append('\\r')
        elif ch == '\t':
            out.append('\\t')
        elif code < 0x20 or code == 0x7F:
            out.append('\\%03o' % code)
        elif code < 0x7F:
            out.append(ch)
        else:
            assert code <= 0xFFFF and not 0xD800 <= code <= 0xDFFF
            # Readable characters as they are (the sources are UTF-8).
            out.append('\\u%04x' % code if code < 0xA0 or code in (0x2028, 0x2029) else ch)
    body = ''.join(out)
    # Adjacent literals keep the lines short; never split inside an escape.
    pieces, piece = [], ''
    i = 0
    while i < len(body):
        step = 1
        if body[i] == '\\':
            step = 6 if body[i + 1] == 'u' else (4 if body[i + 1] in '01234567' else 2)
        piece += body[i:i + step]
        i += step
        if len(piece) >= 100:
            pieces.append(piece)
            piece = ''
    pieces.append(piece)
    return ' '.join('u"%s"' % p for p in pieces)


cases = []


def add(name, kind, a, b):
    if kind == 'plain':
        diffs = dmp.diff_main(a, b, True)
    elif kind == 'charMode':
        diffs = dmp.diff_main(a, b, False)
    elif kind == 'lineMode':
        diffs = dmp.diff_main(a, b, True)
    elif kind == 'semantic':
        diffs = dmp.diff_main(a, b, True)
        dmp.diff_cleanupSemantic(diffs)
    elif kind == 'expired':
        diffs = dmp.diff_main(a, b, True, time.time() - 10)
    else:
        raise ValueError(kind)
    cases.append((name, kind, a, b, diffs))


# Plain diffs.
add('both empty', 'plain', '', '')
add('equal', 'plain', 'abc', 'abc')
add('insertion', 'plain', 'abc', 'ab123c')
add('deletion', 'plain', 'a123bc', 'abc')
add('two insertions', 'plain', 'abc', 'a123b456c')
add('two deletions', 'plain', 'a123b456c', 'abc')
add('change at the end', 'plain', 'abc', 'abd')
add('nothing common', 'plain', 'a', 'b')
add('sentence', 'plain', 'Apples are a fruit.', 'Bananas are also fruit.')
add('non-ASCII', 'plain', 'ax\t', '\u0680x\x00'.replace('\x00', '\x01'))
add('overlap', 'plain', '1ayb2', 'abxab')
add('half match', 'plain', 'abcy', 'xaxcxabc')
add('chinese', 'plain', '今天天气很好，我们去公园散步。', '今天天气不错，我们去湖边散步吧。')
add('lines', 'plain', 'a\nb\nc\n', 'a\nx\nc\n')
add('crlf', 'plain', 'one\r\ntwo\r\n', 'one\r\nthree\r\n')
add('leading break', 'plain', '\nabc', 'abc')

# The semantic clean-up.
add('semantic: no elimination', 'semantic', 'ab\ncd', 'ab\nxcd')
add('semantic: small equality goes', 'semantic', 'abc', 'xbz')
add('semantic: cat', 'semantic', 'The cat came.', 'The cat, the dog came.')
add('semantic: words', 'semantic', 'The quick brown fox jumps over the lazy dog.',
    'The quick red fox leaps over the sleepy dog.')
add('semantic: overlap', 'semantic', 'abcxxx', 'xxxdef')
add('semantic: reverse overlap', 'semantic', 'xxxabc', 'defxxx')
add('semantic: blank line', 'semantic', 'first\n\nsecond para\n', 'first\n\nchanged para\n')
add('semantic: chinese', 'semantic', '今天天气很好，我们去公园散步。', '今天天气不错，我们去湖边散步吧。')
add('semantic: markdown', 'semantic', '# 标题\n\n- 第一项\n- 第二项\n', '# 新标题\n\n- 第一项\n- 第三项\n- 第四项\n')


def markdown_text(rng, lines):
    words = ['墨帆', '写作', 'diff', 'line', '公众号', 'the', 'text', '内容', 'AI', 'markdown', '发布', 'panel']
    out = []
    for i in range(lines):
        kind = rng.random()
        if kind < 0.1:
            out.append('## 第%d节 %s' % (i, rng.choice(words)))
        elif kind < 0.2:
            out.append('')
        elif kind < 0.35:
            out.append('- ' + ' '.join(rng.choice(words) for _ in range(rng.randint(2, 6))))
        else:
            out.append(' '.join(rng.choice(words) for _ in range(rng.randint(4, 12))) + '。')
    return out


def changed(rng, lines, share):
    out = list(lines)
    for i in range(len(out)):
        if rng.random() < share:
            r = rng.random()
            if r < 0.4:
                out[i] = out[i] + ' 修改'
            elif r < 0.7:
                out[i] = 'inserted line ' + str(i) + '\n' + out[i]
            else:
                out[i] = None
    return [line for line in out if line is not None]


rng = random.Random(57)
for n in range(3):
    base = markdown_text(rng, 60 + 30 * n)
    other = changed(rng, base, 0.05)
    a, b = '\n'.join(base) + '\n', '\n'.join(other) + '\n'
    add('line mode %d' % n, 'lineMode', a, b)
    add('char mode %d' % n, 'charMode', a, b)
    add('semantic long %d' % n, 'semantic', a, b)

# Past the deadline: coarser, but complete.
add('expired: short', 'expired', 'abcdefgh', 'axcyezgh')
add('expired: chinese', 'expired', '今天天气很好', '明天天气不好')
base = markdown_text(rng, 80)
add('expired: long', 'expired', '\n'.join(base), '\n'.join(changed(rng, base, 0.1)))

# Random pairs from small alphabets, against the reference.
alphabets = ['ab', 'abc \n', 'ab.\n\r ', '天气好 。\n', 'xy,.!? \t\n']
for n in range(240):
    alphabet = rng.choice(alphabets)
    length = rng.choice([3, 8, 20, 60, 150])
    a = ''.join(rng.choice(alphabet) for _ in range(rng.randint(0, length)))
    b = list(a)
    for _ in range(rng.randint(0, 6)):
        op = rng.random()
        pos = rng.randint(0, len(b))
        if op < 0.4:
            b[pos:pos] = [rng.choice(alphabet) for _ in range(rng.randint(1, 5))]
        elif op < 0.8:
            del b[pos:pos + rng.randint(1, 5)]
        else:
            b[pos:pos + 1] = [rng.choice(alphabet)]
    b = ''.join(b)
    add('random %d' % n, 'semantic' if n % 2 else 'plain', a, b)

print('// Made by make_diff_vectors.py with python3-diff-match-patch 20200713; do not edit.')
print('// Each case: name, kind, left text, right text, the expected parts (-1 delete, 0 equal, 1 insert).')
for name, kind, a, b, diffs in cases:
    print('{"%s", DiffVectorKind::%s,' % (name, kind))
    print('  %s,' % literal(a))
    print('  %s,' % literal(b))
    print('  {')
    for op, text in diffs:
        print('    {%d, %s},' % (op, literal(text)))
    print('  }},')
