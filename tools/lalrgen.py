#!/usr/bin/env python3
"""Scanner and LALR(1) table generator for the languages of framework/languages.

    lalrgen.py lex  RULES.lex  OUT_DIR     scanner DFA tables  (<Name>Tables.cpp, <Name>Rules.h)
    lalrgen.py yacc GRAMMAR.y  OUT_DIR [--expect N] [--expect-rr M]
                                           parse tables        (<Name>Tables.cpp, <Name>Rules.h)
                                           --expect: the grammar must have exactly N
                                           shift/reduce and M (default 0) reduce/reduce
                                           conflicts that precedence does not resolve,
                                           else nothing is written and the exit code is 1
    lalrgen.py samples GRAMMAR.y OUT_FILE [count] [seed]
                                           sentences of the grammar and single-token
                                           mutations, each marked A (in the language)
                                           or R (not), decided by an Earley recogniser

Only the Python standard library is used. The formats of the generated
tables are those read by LexLib.h and YaccLib.h.
"""
import os
import random
import sys

# ----------------------------------------------------------------------------
# Scanner: regular expressions -> NFA -> DFA
# ----------------------------------------------------------------------------

ALL = (1 << 256) - 1


class RegexError(Exception):
    pass


class Nfa:
    def __init__(self):
        self.eps = []      # state -> list of states
        self.edges = []    # state -> list of (charset bitmask, state)
        self.final = {}    # state -> rule number

    def new(self):
        self.eps.append([])
        self.edges.append([])
        return len(self.eps) - 1


def bit(c):
    return 1 << c


class RegexParser:
    """Parses one pattern into an NFA fragment (start, end)."""

    def __init__(self, text, nfa):
        self.s = text
        self.i = 0
        self.nfa = nfa

    def peek(self):
        self.skip_ws()
        return self.s[self.i] if self.i < len(self.s) else None

    def skip_ws(self):
        while self.i < len(self.s) and self.s[self.i] in ' \t':
            self.i += 1

    def parse(self):
        frag = self.alt()
        if self.peek() is not None:
            raise RegexError('unexpected %r in %r' % (self.s[self.i], self.s))
        return frag

    def alt(self):
        frags = [self.seq()]
        while self.peek() == '|':
            self.i += 1
            frags.append(self.seq())
        if len(frags) == 1:
            return frags[0]
        s, e = self.nfa.new(), self.nfa.new()
        for a, b in frags:
            self.nfa.eps[s].append(a)
            self.nfa.eps[b].append(e)
        return s, e

    def seq(self):
        s = e = self.nfa.new()
        while self.peek() not in (None, '|', ')'):
            a, b = self.item()
            self.nfa.eps[e].append(a)
            e = b
        return s, e

    def item(self):
        a, b = self.atom()
        while self.i < len(self.s) and self.s[self.i] in '*+?':
            op = self.s[self.i]
            self.i += 1
            s, e = self.nfa.new(), self.nfa.new()
            self.nfa.eps[s].append(a)
            self.nfa.eps[b].append(e)
            if op in '*?':
                self.nfa.eps[s].append(e)
            if op in '*+':
                self.nfa.eps[b].append(a)
            a, b = s, e
        return a, b

    def charset(self, mask):
        s, e = self.nfa.new(), self.nfa.new()
        self.nfa.edges[s].append((mask, e))
        return s, e

    def escape(self):
        c = self.s[self.i]
        self.i += 1
        if c == 'n':
            return 10
        if c == 't':
            return 9
        if c == 'r':
            return 13
        if c == 'x':
            v = int(self.s[self.i:self.i + 2], 16)
            self.i += 2
            return v
        return ord(c)

    def atom(self):
        c = self.peek()
        if c == '(':
            self.i += 1
            frag = self.alt()
            if self.peek() != ')':
                raise RegexError('missing ) in %r' % self.s)
            self.i += 1
            return frag
        if c == '[':
            self.i += 1
            return self.charset(self.klass())
        if c == '"':
            self.i += 1
            s = e = self.nfa.new()
            while self.s[self.i] != '"':
                ch = self.s[self.i]
                self.i += 1
                if ch == '\\':
                    code = self.escape()
                else:
                    code = ord(ch)
                n = self.nfa.new()
                self.nfa.edges[e].append((bit(code), n))
                e = n
            self.i += 1
            return s, e
        if c == '.':
            self.i += 1
            return self.charset(ALL & ~bit(10) & ~bit(0))
        self.i += 1
        if c == '\\':
            return self.charset(bit(self.escape()))
        return self.charset(bit(ord(c)))

    def klass(self):
        neg = False
        if self.s[self.i] == '^':
            neg = True
            self.i += 1
        mask = 0
        while self.s[self.i] != ']':
            ch = self.s[self.i]
            self.i += 1
            lo = self.escape() if ch == '\\' else ord(ch)
            if self.s[self.i] == '-' and self.s[self.i + 1] != ']':
                self.i += 1
                ch = self.s[self.i]
                self.i += 1
                hi = self.escape() if ch == '\\' else ord(ch)
                for v in range(lo, hi + 1):
                    mask |= bit(v)
            else:
                mask |= bit(lo)
        self.i += 1
        if neg:
            mask = ALL & ~mask & ~bit(0)
        return mask


def read_lex(path):
    name = None
    rules = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            if line.startswith('%name'):
                name = line.split()[1]
                continue
            rname, pattern = line.split(None, 1)
            rules.append((rname, pattern.strip()))
    if not name:
        raise SystemExit('%s: missing %%name' % path)
    return name, rules


def build_dfa(rules):
    nfa = Nfa()
    start = nfa.new()
    for number, (_, pattern) in enumerate(rules, 1):
        s, e = RegexParser(pattern, nfa).parse()
        nfa.eps[start].append(s)
        nfa.final[e] = number

    def closure(states):
        stack = list(states)
        seen = set(states)
        while stack:
            q = stack.pop()
            for r in nfa.eps[q]:
                if r not in seen:
                    seen.add(r)
                    stack.append(r)
        return frozenset(seen)

    s0 = closure([start])
    index = {s0: 0}
    order = [s0]
    trans = []
    k = 0
    while k < len(order):
        cur = order[k]
        k += 1
        edges = [(m, t) for q in cur for (m, t) in nfa.edges[q]]
        by_target = {}
        for c in range(1, 256):
            b = bit(c)
            tgt = frozenset(t for (m, t) in edges if m & b)
            if not tgt:
                continue
            tgt = closure(tgt)
            if tgt not in index:
                index[tgt] = len(order)
                order.append(tgt)
            by_target.setdefault(index[tgt], 0)
            by_target[index[tgt]] |= b
        trans.append(sorted(by_target.items()))
    accept = [sorted({nfa.final[q] for q in st if q in nfa.final}) for st in order]
    accept, trans = minimise(accept, trans)
    # State 1 is the start state used right after a line end: a copy of
    # state 0, since no rule is anchored to the line start.
    remap = lambda s: 0 if s == 0 else s + 1
    states = []
    for i in range(len(accept)):
        states.append((accept[i], [(m, remap(t)) for (t, m) in trans[i]]))
        if i == 0:
            states.append(states[0])
    return states


def minimise(accept, trans):
    """Merges equivalent DFA states (Moore's refinement); state 0 stays the
    start state, the others are numbered in the order first reached."""
    n = len(accept)

    def target(s, c):
        b = bit(c)
        for t, m in trans[s]:
            if m & b:
                return t
        return -1

    targets = [[target(s, c) for c in range(256)] for s in range(n)]
    keys = {}
    cls = [keys.setdefault(tuple(accept[s]), len(keys)) for s in range(n)]
    while True:
        keys = {}
        new = [keys.setdefault((cls[s],) + tuple(cls[t] if t >= 0 else -1 for t in targets[s]),
                               len(keys)) for s in range(n)]
        if len(keys) == len(set(cls)):
            break
        cls = new
    # Renumber the classes breadth first from the start state.
    rep = {}
    for s in range(n):
        rep.setdefault(cls[s], s)
    order = [cls[0]]
    index = {cls[0]: 0}
    k = 0
    while k < len(order):
        s = rep[order[k]]
        k += 1
        for t, _ in trans[s]:
            if cls[t] not in index:
                index[cls[t]] = len(order)
                order.append(cls[t])
    new_accept = [accept[rep[c]] for c in order]
    new_trans = []
    for c in order:
        merged = {}
        for t, m in trans[rep[c]]:
            merged[index[cls[t]]] = merged.get(index[cls[t]], 0) | m
        new_trans.append(sorted(merged.items()))
    return new_accept, new_trans


def emit_lex(name, rules, out_dir):
    states = build_dfa(rules)
    marks, matches, transitions, ranges = [], [], [], []
    for acc, tr in states:
        mlo = len(marks)
        marks.extend(acc)
        nlo = len(matches)
        matches.extend(acc)
        tlo = len(transitions)
        transitions.extend(tr)
        ranges.append((mlo, len(marks) - 1, nlo, len(matches) - 1, tlo, len(transitions) - 1))
    lines = ['// Generated by tools/lalrgen.py from the token rules; do not edit.',
             '#include "framework/languages/parsing/LexLib.h"', '', 'namespace {', '']
    lines.append('const int16_t kMarks[] = {%s};' % ', '.join(map(str, marks or [0])))
    lines.append('const int16_t kMatches[] = {%s};' % ', '.join(map(str, matches or [0])))
    lines.append('const TLexTransition kTransitions[] = {')
    for mask, tgt in transitions:
        bytes_ = [(mask >> (8 * j)) & 0xFF for j in range(32)]
        lines.append('    {{%s}, %d},' % (', '.join('0x%02x' % b for b in bytes_), tgt))
    lines.append('};')
    lines.append('const TLexStateRange kStates[] = {')
    for r in ranges:
        lines.append('    {%d, %d, %d, %d, %d, %d},' % r)
    lines.append('};')
    lines += ['', '} // namespace', '',
              'extern const TLexTables k%sTables = {' % name,
              '    %d, %d, kMarks, kMatches, kTransitions, kStates,' % (len(states), len(rules)),
              '};', '']
    write(os.path.join(out_dir, name + 'Tables.cpp'), '\n'.join(lines))
    hdr = ['// Generated by tools/lalrgen.py from the token rules; do not edit.',
           '#pragma once', '', 'struct TLexTables;', 'extern const TLexTables k%sTables;' % name, '',
           'namespace %sRule {' % name]
    for number, (rname, _) in enumerate(rules, 1):
        hdr.append('constexpr int %s = %d;' % (rname, number))
    hdr += ['constexpr int Count = %d;' % len(rules), '}', '']
    write(os.path.join(out_dir, name + 'Rules.h'), '\n'.join(hdr))
    print('%s: %d states, %d rules, %d transitions' % (name, len(states), len(rules), len(transitions)))


# ----------------------------------------------------------------------------
# Grammar and LALR(1)
# ----------------------------------------------------------------------------

class Grammar:
    def __init__(self):
        self.name = None
        self.tokens = {}         # terminal name -> code
        self.prec = {}           # terminal name -> (level, assoc)
        self.start = None
        self.rules = []          # (lhs, [symbols], precedence terminal or None, label)
        self.nonterms = []


def tokenize_grammar(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
        elif text.startswith('/*', i):
            i = text.index('*/', i) + 2
        elif c == '#' and (i == 0 or text[i - 1] == '\n'):
            i = text.index('\n', i)
        elif c == "'":
            j = text.index("'", i + 1)
            out.append(text[i:j + 1])
            i = j + 1
        elif c == '{':
            j = text.index('}', i)
            out.append(text[i:j + 1])
            i = j + 1
        elif c in ':|;':
            out.append(c)
            i += 1
        else:
            j = i
            while j < len(text) and not text[j].isspace() and text[j] not in ":|;{'":
                j += 1
            out.append(text[i:j])
            i = j
    return out


def read_grammar(path):
    g = Grammar()
    with open(path, encoding='utf-8') as f:
        text = f.read()
    head, body = text.split('\n%%\n', 1)
    level = 0
    for line in head.split('\n'):
        if line.startswith('#') or not line.strip():
            continue
        parts = tokenize_grammar(line)
        kw = parts[0]
        if kw == '%name':
            g.name = parts[1]
        elif kw == '%token':
            for k in range(1, len(parts), 2):
                g.tokens[parts[k]] = int(parts[k + 1])
        elif kw in ('%left', '%right', '%nonassoc'):
            level += 1
            for t in parts[1:]:
                if t not in g.tokens:
                    raise SystemExit('precedence of undeclared token %s' % t)
                g.prec[t] = (level, kw[1:])
        elif kw == '%start':
            g.start = parts[1]
        else:
            raise SystemExit('unknown declaration %s' % kw)
    toks = tokenize_grammar(body)
    i = 0
    while i < len(toks):
        lhs = toks[i]
        if toks[i + 1] != ':':
            raise SystemExit('expected : after %s' % lhs)
        i += 2
        if lhs not in g.nonterms:
            g.nonterms.append(lhs)
        while True:
            rhs, prec, label = [], None, None
            while toks[i] not in ('|', ';'):
                t = toks[i]
                if t == '%prec':
                    prec = toks[i + 1]
                    i += 2
                    continue
                if t.startswith('{'):
                    label = t[1:-1]
                else:
                    rhs.append(t)
                i += 1
            g.rules.append((lhs, rhs, prec, label))
            if toks[i] == ';':
                i += 1
                break
            i += 1
    if g.start != g.nonterms[0]:
        raise SystemExit('the start symbol must be the first left-hand side')
    for lhs, rhs, _, _ in g.rules:
        for s in rhs:
            if s not in g.tokens and s not in g.nonterms:
                raise SystemExit('undeclared symbol %s in a rule of %s' % (s, lhs))
    return g


class Lalr:
    """LALR(1) automaton by LR(0) states and lookahead propagation."""

    END = '$end'

    def __init__(self, g):
        self.g = g
        self.rules = [('$accept', [g.start])] + [(l, r) for (l, r, _, _) in g.rules]
        self.by_lhs = {}
        for n, (l, r) in enumerate(self.rules):
            self.by_lhs.setdefault(l, []).append(n)
        self.nts = set(self.by_lhs)
        self.first_sets()
        self.lr0()
        self.lookaheads()

    def is_nt(self, s):
        return s in self.nts

    def first_sets(self):
        self.nullable = set()
        self.first = {n: set() for n in self.nts}
        changed = True
        while changed:
            changed = False
            for l, r in self.rules:
                before = (l in self.nullable, len(self.first[l]))
                all_null = True
                for s in r:
                    if self.is_nt(s):
                        self.first[l] |= self.first[s]
                        if s not in self.nullable:
                            all_null = False
                            break
                    else:
                        self.first[l].add(s)
                        all_null = False
                        break
                if all_null:
                    self.nullable.add(l)
                if before != (l in self.nullable, len(self.first[l])):
                    changed = True

    def first_of(self, seq, la):
        out = set()
        for s in seq:
            if self.is_nt(s):
                out |= self.first[s]
                if s not in self.nullable:
                    return out
            else:
                out.add(s)
                return out
        out |= la
        return out

    def closure0(self, items):
        result = list(items)
        seen = set(items)
        k = 0
        while k < len(result):
            r, d = result[k]
            k += 1
            rhs = self.rules[r][1]
            if d < len(rhs) and self.is_nt(rhs[d]):
                for p in self.by_lhs[rhs[d]]:
                    if (p, 0) not in seen:
                        seen.add((p, 0))
                        result.append((p, 0))
        return result

    def lr0(self):
        start = ((0, 0),)
        self.kernels = [start]
        index = {start: 0}
        self.goto = []
        k = 0
        while k < len(self.kernels):
            items = self.closure0(self.kernels[k])
            k += 1
            nxt = {}
            order = []
            for r, d in items:
                rhs = self.rules[r][1]
                if d < len(rhs):
                    x = rhs[d]
                    if x not in nxt:
                        nxt[x] = []
                        order.append(x)
                    nxt[x].append((r, d + 1))
            gt = {}
            for x in order:
                kern = tuple(sorted(set(nxt[x])))
                if kern not in index:
                    index[kern] = len(self.kernels)
                    self.kernels.append(kern)
                gt[x] = index[kern]
            self.goto.append(gt)

    def closure1(self, items):
        """items: dict (rule, dot) -> set of lookaheads; closed in place."""
        work = list(items)
        while work:
            r, d = work.pop()
            rhs = self.rules[r][1]
            if d < len(rhs) and self.is_nt(rhs[d]):
                la = self.first_of(rhs[d + 1:], items[(r, d)])
                for p in self.by_lhs[rhs[d]]:
                    cur = items.setdefault((p, 0), set())
                    if not la <= cur:
                        cur |= la
                        work.append((p, 0))
        return items

    def lookaheads(self):
        self.la = [{it: set() for it in kern} for kern in self.kernels]
        self.la[0][(0, 0)].add(self.END)
        prop = {}
        for s, kern in enumerate(self.kernels):
            for it in kern:
                cl = self.closure1({it: {'#'}})
                for (r, d), las in cl.items():
                    rhs = self.rules[r][1]
                    if d >= len(rhs):
                        continue
                    t = self.goto[s][rhs[d]]
                    for a in las:
                        if a == '#':
                            prop.setdefault((s, it), []).append((t, (r, d + 1)))
                        else:
                            self.la[t][(r, d + 1)].add(a)
        changed = True
        while changed:
            changed = False
            for (s, it), targets in prop.items():
                src = self.la[s][it]
                for t, it2 in targets:
                    dst = self.la[t][it2]
                    if not src <= dst:
                        dst |= src
                        changed = True

    def reductions(self, s):
        cl = self.closure1({it: set(l) for it, l in self.la[s].items()})
        out = []
        for (r, d), las in cl.items():
            if d == len(self.rules[r][1]):
                out.append((r, las))
        return out


def build_tables(g):
    a = Lalr(g)
    code = dict(g.tokens)
    code[Lalr.END] = 0
    ntcode = {nt: -(k + 2) for k, nt in enumerate(g.nonterms)}

    def rule_prec(r):
        lhs, rhs, prec, _ = g.rules[r - 1]
        if prec:
            return g.prec.get(prec)
        for s in reversed(rhs):
            if s in g.tokens:
                return g.prec.get(s)
        return None

    conflicts = {'sr': 0, 'rr': 0}
    states = []
    for s in range(len(a.kernels)):
        actions = {}
        for x, t in a.goto[s].items():
            if not a.is_nt(x):
                actions[x] = ('s', t)
        for r, las in sorted(a.reductions(s)):
            for t in las:
                if r == 0:
                    actions[t] = ('a', 0)
                    continue
                if t not in actions:
                    actions[t] = ('r', r)
                    continue
                kind, val = actions[t]
                if kind == 'r':
                    conflicts['rr'] += 1
                    actions[t] = ('r', min(val, r))
                    continue
                if kind != 's':
                    continue
                rp, tp = rule_prec(r), g.prec.get(t)
                if rp is None or tp is None:
                    conflicts['sr'] += 1
                    continue                       # shift
                if rp[0] > tp[0] or (rp[0] == tp[0] and tp[1] == 'left'):
                    actions[t] = ('r', r)
                elif rp[0] == tp[0] and tp[1] == 'nonassoc':
                    actions[t] = ('e', 0)
        actions = {t: v for t, v in actions.items() if v[0] != 'e'}
        kinds = {v for v in actions.values()}
        default = 0
        if kinds and all(k == 'r' for k, _ in kinds) and len(kinds) == 1:
            default = -next(iter(kinds))[1]
            actions = {}
        acts = []
        for t, (kind, val) in actions.items():
            acts.append((code[t], val if kind == 's' else (-val if kind == 'r' else 0)))
        gotos = [(ntcode[x], t) for x, t in a.goto[s].items() if a.is_nt(x) and x != '$accept']
        states.append((default, sorted(acts), sorted(gotos, reverse=True)))
    rules = [(len(rhs), ntcode[lhs]) for (lhs, rhs, _, _) in g.rules]
    return states, rules, conflicts


def emit_yacc(g, out_dir, expect=None):
    states, rules, conflicts = build_tables(g)
    if expect is not None and (conflicts['sr'], conflicts['rr']) != expect:
        raise SystemExit('%s: %d shift/reduce and %d reduce/reduce conflicts, expected %d and %d'
                         % (g.name, conflicts['sr'], conflicts['rr'], expect[0], expect[1]))
    yya, yyg, yyd, yyal, yyah, yygl, yygh, yyr = [], [], [], [], [], [], [], []
    for default, acts, gotos in states:
        yyd.append(default)
        yyal.append(len(yya) // 2 + 1)
        for sym, act in acts:
            yya += [sym, act]
        yyah.append(len(yya) // 2)
        yygl.append(len(yyg) // 2 + 1)
        for sym, t in gotos:
            yyg += [sym, t]
        yygh.append(len(yyg) // 2)
    for length, lhs in rules:
        yyr += [length, lhs]
    for v in yya + yyg + yyd + yyal + yyah + yygl + yygh + yyr:
        if not -32768 <= v <= 32767:
            raise SystemExit('table value out of 16-bit range')

    def arr(nm, vals):
        return 'const int16_t k%s[] = {%s};' % (nm, ', '.join(map(str, vals or [0])))

    lines = ['// Generated by tools/lalrgen.py from the grammar; do not edit.',
             '#include "framework/languages/parsing/YaccLib.h"', '', 'namespace {', '',
             arr('YYA', yya), arr('YYG', yyg), arr('YYD', yyd), arr('YYAL', yyal),
             arr('YYAH', yyah), arr('YYGL', yygl), arr('YYGH', yygh), arr('YYR', yyr),
             '', '} // namespace', '',
             'extern const TParseTables k%sTables = {' % g.name,
             '    %d, %d, %d, %d,' % (len(states), len(rules), len(yya) // 2, len(yyg) // 2),
             '    kYYA, kYYG, kYYD, kYYAL, kYYAH, kYYGL, kYYGH, kYYR,',
             '};', '']
    write(os.path.join(out_dir, g.name + 'Tables.cpp'), '\n'.join(lines))
    hdr = ['// Generated by tools/lalrgen.py from the grammar; do not edit.', '#pragma once', '',
           'struct TParseTables;', 'extern const TParseTables k%sTables;' % g.name, '',
           'namespace %sRule {' % g.name]
    for n, (_, _, _, label) in enumerate(g.rules, 1):
        if label:
            hdr.append('constexpr int %s = %d;' % (label, n))
    hdr += ['constexpr int Count = %d;' % len(g.rules), '}', '']
    write(os.path.join(out_dir, g.name + 'Rules.h'), '\n'.join(hdr))
    print('%s: %d states, %d rules, %d action entries, %d goto entries, '
          '%d shift/reduce and %d reduce/reduce conflicts resolved by default'
          % (g.name, len(states), len(rules), len(yya) // 2, len(yyg) // 2,
             conflicts['sr'], conflicts['rr']))


# ----------------------------------------------------------------------------
# Sample sentences for the driver test
# ----------------------------------------------------------------------------

def earley_accepts(g, tokens):
    rules = [('$accept', [g.start])] + [(l, r) for (l, r, _, _) in g.rules]
    by_lhs = {}
    for n, (l, r) in enumerate(rules):
        by_lhs.setdefault(l, []).append(n)
    nullable = set()
    changed = True
    while changed:
        changed = False
        for l, r in rules:
            if l not in nullable and all(s in nullable for s in r):
                nullable.add(l)
                changed = True
    sets = [set() for _ in range(len(tokens) + 1)]
    sets[0].add((0, 0, 0))
    for k in range(len(tokens) + 1):
        work = list(sets[k])
        while work:
            r, d, origin = work.pop()
            rhs = rules[r][1]
            if d < len(rhs):
                x = rhs[d]
                if x in by_lhs:
                    for p in by_lhs[x]:
                        it = (p, 0, k)
                        if it not in sets[k]:
                            sets[k].add(it)
                            work.append(it)
                    if x in nullable:
                        it = (r, d + 1, origin)
                        if it not in sets[k]:
                            sets[k].add(it)
                            work.append(it)
                elif k < len(tokens) and x == tokens[k]:
                    sets[k + 1].add((r, d + 1, origin))
            else:
                lhs = rules[r][0]
                for (r2, d2, o2) in list(sets[origin]):
                    rhs2 = rules[r2][1]
                    if d2 < len(rhs2) and rhs2[d2] == lhs:
                        it = (r2, d2 + 1, o2)
                        if it not in sets[k]:
                            sets[k].add(it)
                            work.append(it)
    return (0, 1, 0) in sets[len(tokens)]


def min_lengths(g):
    inf = 10 ** 9
    ml = {nt: inf for nt in g.nonterms}
    changed = True
    while changed:
        changed = False
        for l, r, _, _ in g.rules:
            v = sum(ml[s] if s in ml else 1 for s in r)
            if v < ml[l]:
                ml[l] = v
                changed = True
    return ml


def derive(g, rnd, budget):
    ml = min_lengths(g)
    by_lhs = {}
    for l, r, _, _ in g.rules:
        by_lhs.setdefault(l, []).append(r)
    out = []

    def expand(sym, depth):
        if sym in g.tokens:
            out.append(sym)
            return
        options = by_lhs[sym]
        if depth > budget:
            best = min(sum(ml.get(s, 1) for s in r) for r in options)
            options = [r for r in options if sum(ml.get(s, 1) for s in r) == best]
        for s in rnd.choice(options):
            expand(s, depth + 1)

    expand(g.start, 0)
    return out


def emit_samples(g, path, count, seed):
    rnd = random.Random(seed)
    skipped = {'COMMENT', 'BLANK', 'TAB', 'NEWLINE', 'ILLEGAL', 'UMINUS'}
    terminals = [t for t in g.tokens if t not in skipped]
    lines = ['# Generated by tools/lalrgen.py: A = in the language, R = not; token codes.']
    accepted = rejected = 0
    while accepted + rejected < count:
        sent = derive(g, rnd, rnd.randint(2, 7))
        if len(sent) > 40:
            continue
        lines.append('A ' + ' '.join(str(g.tokens[t]) for t in sent))
        accepted += 1
        mut = list(sent)
        kind = rnd.randrange(3)
        pos = rnd.randrange(len(mut) + (1 if kind == 1 else 0))
        if kind == 0:
            mut[pos] = rnd.choice(terminals)
        elif kind == 1:
            mut.insert(pos, rnd.choice(terminals))
        else:
            del mut[pos]
        ok = earley_accepts(g, mut)
        lines.append(('A ' if ok else 'R ') + ' '.join(str(g.tokens[t]) for t in mut))
        if ok:
            accepted += 1
        else:
            rejected += 1
    write(path, '\n'.join(lines) + '\n')
    print('%s: %d sentences accepted, %d rejected' % (path, accepted, rejected))


def write(path, text):
    old = None
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


def take_option(argv, name):
    """Removes `name VALUE` from argv and answers VALUE as an int (None when absent)."""
    if name not in argv:
        return None
    i = argv.index(name)
    if i + 1 >= len(argv):
        raise SystemExit('%s needs a number' % name)
    try:
        value = int(argv[i + 1])
    except ValueError:
        raise SystemExit('%s needs a number' % name)
    if value < 0:
        raise SystemExit('%s needs a number' % name)
    del argv[i:i + 2]
    return value


def main(argv):
    argv = list(argv)
    expect_sr = take_option(argv, '--expect')
    expect_rr = take_option(argv, '--expect-rr')
    expect = None
    if expect_sr is not None or expect_rr is not None:
        expect = (expect_sr or 0, expect_rr or 0)
    if len(argv) < 4:
        raise SystemExit(__doc__)
    mode, src, out = argv[1], argv[2], argv[3]
    if expect is not None and mode != 'yacc':
        raise SystemExit('--expect applies to yacc mode only')
    if mode == 'lex':
        os.makedirs(out, exist_ok=True)
        emit_lex(*read_lex(src), out)
    elif mode == 'yacc':
        os.makedirs(out, exist_ok=True)
        emit_yacc(read_grammar(src), out, expect)
    elif mode == 'samples':
        count = int(argv[4]) if len(argv) > 4 else 400
        seed = int(argv[5]) if len(argv) > 5 else 1
        emit_samples(read_grammar(src), out, count, seed)
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
