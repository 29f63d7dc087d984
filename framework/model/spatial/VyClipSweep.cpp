// The clipping run: a bottom-to-top sweep over horizontal bands cut at
// every vertex height. The edges crossing a band are held in the active
// edge table in x order; output contours grow at their left and right ends
// as the bands are passed. Every loop is bounded by the number of input
// vertices, edges or output vertices; nothing recurses.

#include "framework/model/spatial/VyClipPolygon.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace {

// Positions closer than 1e-9 of the operands' extent count as equal (1e-6
// on a map a kilometre across); inverse slopes closer than 1e-9 would part
// by less than that over the whole extent.
constexpr double kRelativeTolerance = 1e-9;
constexpr int kClip = 0, kSubj = 1;
constexpr int kAbove = 0, kBelow = 1;
constexpr int kLeft = 0, kRight = 1;
enum BundleState { bsSingle, bsHead, bsTail };
enum HState { hsNone, hsBottom, hsTop };

constexpr int kNextHState[3][6] = {
    {hsBottom, hsTop, hsTop, hsBottom, hsNone, hsNone},
    {hsNone, hsNone, hsNone, hsNone, hsTop, hsTop},
    {hsNone, hsNone, hsNone, hsNone, hsBottom, hsBottom},
};

struct OutVertex {
    double x, y;
    OutVertex *next = nullptr;
};

// An output node whose chain was joined into another's points at that node
// (its proxy); the proxy is found by walking these links to a node that
// points at itself, which is also what marks a node as still active.
struct OutNode {
    OutVertex *v[2] = {nullptr, nullptr};  // left, right end
    bool hole = false;
    OutNode *proxy = nullptr;
    OutNode *next = nullptr;
};

OutNode *Proxy(OutNode *p)
{
    while (p->proxy != p) {
        p->proxy = p->proxy->proxy;  // path halving keeps the walks short
        p = p->proxy;
    }
    return p;
}

struct Edge {
    TVyPoint bot{0, 0}, top{0, 0};
    double xb = 0, xt = 0, dx = 0;
    int type = kSubj;
    bool bundle[2][2] = {{false, false}, {false, false}};  // [above/below][clip/subj]
    int bside[2] = {kLeft, kLeft};
    BundleState bstate[2] = {bsSingle, bsSingle};
    OutNode *outp[2] = {nullptr, nullptr};
    // Winding runs: the edge's own winding (+1 walking down, -1 up), the
    // summed winding of its bundle [above/below] (on the head, 0 on the
    // tails), and the winding left of it above the band bottom.
    int wind = 0;
    int wsum[2] = {0, 0};
    int wleft = 0;
    Edge *prev = nullptr, *next = nullptr;
    Edge *pred = nullptr, *succ = nullptr;
    Edge *nextBound = nullptr;
};

struct Crossing {
    Edge *e0;
    Edge *e1;
    double x, y;
};

class Sweep {
public:
    // extent: the larger side of the operands' common box.
    // Winding: a union of the subject alone in which a point is inside when
    // the subject's contours wind around it a positive number of times.
    Sweep(int op, double extent, bool winding = false)
        : op_(op), eps_(extent > 0 ? extent * kRelativeTolerance : kRelativeTolerance),
          slopeEps_(kRelativeTolerance), winding_(winding)
    {}
    void AddPolygon(const TVyClipPolygon &poly, const std::vector<bool> &skip, int type);
    void Run(TVyClipPolygon &result);

private:
    void InsertBound(double y, Edge *first);
    void AddToAet(Edge *e);
    OutNode *StartContour(Edge *e, double x, double y);
    void AddLeft(OutNode *p, double x, double y);
    void AddRight(OutNode *p, double x, double y);
    void MergeLeft(OutNode *p, OutNode *q);
    void MergeRight(OutNode *p, OutNode *q);
    void EdgePass(double yb);
    void RemoveFinished(double yb, double yt, bool hasTop);
    void BuildCrossings(double yb, double yt);
    void ProcessCrossings(double yb);
    bool SwapBundles(Edge *e0, Edge *e1);
    void PrepareNextBand(double yt);
    void Collect(TVyClipPolygon &result);

    bool Eq(double a, double b) const { return std::fabs(a - b) <= eps_; }

    void BundleParity(double yb);
    bool ClassifyParity(Edge *e, const int exists[2], int horiz[2], bool &tr, bool &tl, bool &br,
                        bool &bl);
    void BundleWinding(double yb);
    void ClassifyWinding(Edge *e, bool &tr, bool &tl, bool &br, bool &bl);

    int op_;
    double eps_;
    double slopeEps_;
    bool winding_ = false;
    int wabove_ = 0, wbelow_ = 0;  // winding left of the edge visited
    std::deque<Edge> edges_;
    std::deque<OutVertex> vertices_;
    std::deque<OutNode> nodes_;
    std::map<double, Edge *> lmt_;  // first bound of each local minimum
    std::vector<double> sbt_;
    Edge *aet_ = nullptr;
    OutNode *out_ = nullptr;
    std::vector<Crossing> crossings_;
    int parity_[2] = {kLeft, kLeft};
};

void Sweep::InsertBound(double y, Edge *first)
{
    Edge **slot = &lmt_[y];
    // Ordered by bottom x, then slope; an equal bound goes after.
    while (*slot && (first->bot.X > (*slot)->bot.X ||
                     (first->bot.X == (*slot)->bot.X && !(first->dx < (*slot)->dx))))
        slot = &(*slot)->nextBound;
    first->nextBound = *slot;
    *slot = first;
}

void Sweep::AddPolygon(const TVyClipPolygon &poly, const std::vector<bool> &skip, int type)
{
    for (int32_t c = 0; c < poly.Count(); ++c) {
        if (skip[size_t(c)]) continue;
        const TVyClipContour &contour = poly.Contour(c);
        const int32_t n = contour.UsableCount();
        const TVyPointArray &pts = *contour.Points;
        // Keep the vertices that are not inside a horizontal run.
        std::vector<TVyPoint> kept;
        for (int32_t i = 0; i < n; ++i) {
            const double y = pts[size_t(i)].Y;
            if (pts[size_t((i + n - 1) % n)].Y != y || pts[size_t((i + 1) % n)].Y != y) {
                kept.push_back(pts[size_t(i)]);
                sbt_.push_back(y);
            }
        }
        const size_t nv = kept.size();
        if (nv == 0) continue;
        auto prevI = [nv](size_t i) { return (i + nv - 1) % nv; };
        auto nextI = [nv](size_t i) { return (i + 1) % nv; };
        for (int dir = 0; dir < 2; ++dir) {
            auto step = [&](size_t i) { return dir == 0 ? nextI(i) : prevI(i); };
            auto back = [&](size_t i) { return dir == 0 ? prevI(i) : nextI(i); };
            for (size_t m = 0; m < nv; ++m) {
                const double ym = kept[m].Y;
                // A local minimum seen in the walking direction: the vertex behind
                // is not lower, the one ahead is higher.
                const bool isMin = kept[back(m)].Y >= ym && kept[step(m)].Y > ym;
                if (!isMin) continue;
                // The bound climbs while the next vertex is strictly higher: at
                // most nv edges.
                std::vector<size_t> chain{m};
                size_t v = step(m);
                chain.push_back(v);
                while (chain.size() <= nv && kept[step(v)].Y > kept[v].Y) {
                    v = step(v);
                    chain.push_back(v);
                }
                Edge *prevEdge = nullptr;
                Edge *first = nullptr;
                for (size_t k = 0; k + 1 < chain.size(); ++k) {
                    Edge &e = edges_.emplace_back();
                    e.bot = kept[chain[k]];
                    e.top = kept[chain[k + 1]];
                    e.xb = e.bot.X;
                    e.dx = (e.top.X - e.bot.X) / (e.top.Y - e.bot.Y);
                    e.type = type;
                    e.wind = dir == 0 ? -1 : 1;
                    e.bside[kClip] = op_ == pcDiff ? kRight : kLeft;
                    e.bside[kSubj] = kLeft;
                    e.pred = prevEdge;
                    if (prevEdge) prevEdge->succ = &e;
                    if (!first) first = &e;
                    prevEdge = &e;
                }
                InsertBound(ym, first);
            }
        }
    }
}

void Sweep::AddToAet(Edge *e)
{
    Edge *prev = nullptr;
    Edge *at = aet_;
    while (at && (e->xb > at->xb || (e->xb == at->xb && !(e->dx < at->dx)))) {
        prev = at;
        at = at->next;
    }
    e->prev = prev;
    e->next = at;
    if (prev)
        prev->next = e;
    else
        aet_ = e;
    if (at) at->prev = e;
}

OutNode *Sweep::StartContour(Edge *e, double x, double y)
{
    OutNode &p = nodes_.emplace_back();
    OutVertex &v = vertices_.emplace_back();
    v.x = x;
    v.y = y;
    p.proxy = &p;
    p.v[kLeft] = p.v[kRight] = &v;
    p.next = out_;
    out_ = &p;
    e->outp[kAbove] = &p;
    return &p;
}

void Sweep::AddLeft(OutNode *p, double x, double y)
{
    if (!p) return;
    OutVertex &v = vertices_.emplace_back();
    v.x = x;
    v.y = y;
    OutNode *r = Proxy(p);
    v.next = r->v[kLeft];
    r->v[kLeft] = &v;
}

void Sweep::AddRight(OutNode *p, double x, double y)
{
    if (!p) return;
    OutVertex &v = vertices_.emplace_back();
    v.x = x;
    v.y = y;
    OutNode *r = Proxy(p);
    r->v[kRight]->next = &v;
    r->v[kRight] = &v;
}

void Sweep::MergeLeft(OutNode *p, OutNode *q)
{
    if (!p || !q) return;
    OutNode *pr = Proxy(p);
    OutNode *qr = Proxy(q);
    qr->hole = true;
    if (pr == qr) return;
    pr->v[kRight]->next = qr->v[kLeft];
    qr->v[kLeft] = pr->v[kLeft];
    pr->proxy = qr;  // every node of pr's chain now leads to qr
}

void Sweep::MergeRight(OutNode *p, OutNode *q)
{
    if (!p || !q) return;
    OutNode *pr = Proxy(p);
    OutNode *qr = Proxy(q);
    qr->hole = false;
    if (pr == qr) return;
    qr->v[kRight]->next = pr->v[kLeft];
    qr->v[kRight] = pr->v[kRight];
    pr->proxy = qr;
}

// Combines the quadrant values of the two kinds by the operation.
bool Combine(int op, bool c, bool s)
{
    switch (op) {
    case pcDiff:
    case pcInt: return c && s;
    case pcXor: return c != s;
    default: return c || s;
    }
}

// Bundles edges that coincide above the band bottom; coinciding edges of
// one kind cancel by parity.
void Sweep::BundleParity(double yb)
{
    Edge *ref = aet_;
    for (Edge *e = aet_; e; e = e->next) {
        e->bundle[kAbove][e->type] = e->top.Y != yb;
        e->bundle[kAbove][!e->type] = false;
        e->bstate[kAbove] = bsSingle;
        if (e == aet_ || !e->bundle[kAbove][e->type]) continue;
        if (Eq(ref->xb, e->xb) && std::fabs(ref->dx - e->dx) <= slopeEps_ && ref->top.Y != yb) {
            e->bundle[kAbove][e->type] ^= ref->bundle[kAbove][e->type];
            e->bundle[kAbove][!e->type] = ref->bundle[kAbove][!e->type];
            e->bstate[kAbove] = bsHead;
            ref->bundle[kAbove][kClip] = ref->bundle[kAbove][kSubj] = false;
            ref->bstate[kAbove] = bsTail;
        }
        ref = e;
    }
}

// The four quadrants at the edge's bottom by the parities of both kinds
// left of it (and the horizontal runs passed); false when the edge bounds
// nothing of the result.
bool Sweep::ClassifyParity(Edge *e, const int exists[2], int horiz[2], bool &tr, bool &tl, bool &br,
                           bool &bl)
{
    e->bside[kClip] = parity_[kClip];
    e->bside[kSubj] = parity_[kSubj];

    const bool pc = parity_[kClip], ps = parity_[kSubj];
    const bool hc = horiz[kClip] != hsNone, hs = horiz[kSubj] != hsNone;
    const bool ec = exists[kClip] != 0, es = exists[kSubj] != 0;
    bool contributing = false;
    switch (op_) {
    case pcDiff:
    case pcInt:
        contributing = (ec && (ps || hs)) || (es && (pc || hc)) || (ec && es && pc == ps);
        break;
    case pcXor: contributing = ec || es; break;
    case pcUnion:
        contributing = (ec && (!ps || hs)) || (es && (!pc || hc)) || (ec && es && pc == ps);
        break;
    default: break;
    }
    br = Combine(op_, pc, ps);
    bl = Combine(op_, pc != e->bundle[kAbove][kClip], ps != e->bundle[kAbove][kSubj]);
    tr = Combine(op_, pc != hc, ps != hs);
    tl = Combine(op_, (pc != hc) != e->bundle[kBelow][kClip],
                 (ps != hs) != e->bundle[kBelow][kSubj]);

    for (int k = 0; k < 2; ++k) parity_[k] ^= int(e->bundle[kAbove][k]);
    for (int k = 0; k < 2; ++k)
        if (exists[k]) horiz[k] = kNextHState[horiz[k]][2 * (exists[k] - 1) + parity_[k]];
    return contributing;
}

// Bundles edges that coincide above the band bottom, summing their
// windings on the head; a bundle whose windings cancel is no boundary.
void Sweep::BundleWinding(double yb)
{
    Edge *ref = aet_;
    for (Edge *e = aet_; e; e = e->next) {
        const bool above = e->top.Y != yb;
        e->wsum[kAbove] = above ? e->wind : 0;
        e->bundle[kAbove][kClip] = false;
        e->bundle[kAbove][kSubj] = above;
        e->bstate[kAbove] = bsSingle;
        if (e == aet_ || !above) continue;
        if (Eq(ref->xb, e->xb) && std::fabs(ref->dx - e->dx) <= slopeEps_ && ref->top.Y != yb) {
            e->wsum[kAbove] += ref->wsum[kAbove];
            e->bundle[kAbove][kSubj] = e->wsum[kAbove] != 0;
            e->bstate[kAbove] = bsHead;
            ref->wsum[kAbove] = 0;
            ref->bundle[kAbove][kSubj] = false;
            ref->bstate[kAbove] = bsTail;
        }
        ref = e;
    }
    // The head's flag says whether its windings cancel.
    for (Edge *e = aet_; e; e = e->next)
        if (e->bstate[kAbove] != bsTail) e->bundle[kAbove][kSubj] = e->wsum[kAbove] != 0;
}

// The four quadrants at the edge's bottom (above the band bottom left and
// right of it, below left and right), from the windings left of it.
void Sweep::ClassifyWinding(Edge *e, bool &tr, bool &tl, bool &br, bool &bl)
{
    e->wleft = wabove_;
    br = wabove_ > 0;
    bl = wabove_ + e->wsum[kAbove] > 0;
    tr = wbelow_ > 0;
    tl = wbelow_ + e->wsum[kBelow] > 0;
    wabove_ += e->wsum[kAbove];
    wbelow_ += e->wsum[kBelow];
}

void Sweep::EdgePass(double yb)
{
    if (winding_)
        BundleWinding(yb);
    else
        BundleParity(yb);
    wabove_ = wbelow_ = 0;

    int horiz[2] = {hsNone, hsNone};
    double px = -1e20;
    OutNode *cf = nullptr;
    for (Edge *e = aet_; e; e = e->next) {
        int exists[2];
        for (int k = 0; k < 2; ++k) exists[k] = e->bundle[kAbove][k] + 2 * e->bundle[kBelow][k];
        if (!exists[kClip] && !exists[kSubj]) continue;
        bool contributing = true;
        bool tr = false, tl = false, br = false, bl = false;
        if (winding_)
            ClassifyWinding(e, tr, tl, br, bl);
        else
            contributing = ClassifyParity(e, exists, horiz, tr, tl, br, bl);
        if (!contributing) continue;
        const int cls = tr + 2 * tl + 4 * br + 8 * bl;
        const double x = e->xb;
        switch (cls) {
        case 8:  // external minimum
        case 7:  // internal minimum
            StartContour(e, x, yb);
            px = x;
            cf = e->outp[kAbove];
            break;
        case 4:  // external right intermediate
            if (x != px) {
                AddRight(cf, x, yb);
                px = x;
            }
            e->outp[kAbove] = cf;
            cf = nullptr;
            break;
        case 2:  // external left intermediate
            AddLeft(e->outp[kBelow], x, yb);
            px = x;
            cf = e->outp[kBelow];
            break;
        case 1:  // external maximum
            if (x != px) {
                AddLeft(cf, x, yb);
                px = x;
            }
            MergeRight(cf, e->outp[kBelow]);
            cf = nullptr;
            break;
        case 11:  // internal left intermediate
            if (x != px) {
                AddLeft(cf, x, yb);
                px = x;
            }
            e->outp[kAbove] = cf;
            cf = nullptr;
            break;
        case 13:  // internal right intermediate
            AddRight(e->outp[kBelow], x, yb);
            px = x;
            cf = e->outp[kBelow];
            e->outp[kBelow] = nullptr;
            break;
        case 14:  // internal maximum
            if (x != px) {
                AddRight(cf, x, yb);
                px = x;
            }
            MergeLeft(cf, e->outp[kBelow]);
            cf = nullptr;
            e->outp[kBelow] = nullptr;
            break;
        case 6:  // internal maximum and minimum
            if (x != px) {
                AddRight(cf, x, yb);
                px = x;
            }
            MergeLeft(cf, e->outp[kBelow]);
            e->outp[kBelow] = nullptr;
            StartContour(e, x, yb);
            cf = e->outp[kAbove];
            break;
        case 9:  // external maximum and minimum
            if (x != px) {
                AddLeft(cf, x, yb);
                px = x;
            }
            MergeRight(cf, e->outp[kBelow]);
            e->outp[kBelow] = nullptr;
            StartContour(e, x, yb);
            cf = e->outp[kAbove];
            break;
        case 10:  // left edge
            if (e->bot.Y == yb) AddLeft(e->outp[kBelow], x, yb);
            e->outp[kAbove] = e->outp[kBelow];
            px = x;
            break;
        case 5:  // right edge
            if (e->bot.Y == yb) AddRight(e->outp[kBelow], x, yb);
            e->outp[kAbove] = e->outp[kBelow];
            px = x;
            break;
        default: break;
        }
    }
}

void Sweep::RemoveFinished(double yb, double yt, bool hasTop)
{
    for (Edge *e = aet_; e; e = e->next) {
        if (e->top.Y == yb) {
            Edge *prev = e->prev;
            Edge *next = e->next;
            if (prev)
                prev->next = next;
            else
                aet_ = next;
            if (next) next->prev = prev;
            // A finished bundle head hands its output to the tail below it.
            if (e->bstate[kBelow] == bsHead && prev && prev->bstate[kBelow] == bsTail) {
                prev->outp[kBelow] = e->outp[kBelow];
                prev->bstate[kBelow] = bsSingle;
                if (prev->prev && prev->prev->bstate[kBelow] == bsTail)
                    prev->bstate[kBelow] = bsHead;
            }
        } else if (hasTop) {
            e->xt = e->top.Y == yt ? e->top.X : e->bot.X + e->dx * (yt - e->bot.Y);
        }
    }
}

void Sweep::BuildCrossings(double yb, double yt)
{
    crossings_.clear();
    struct Sorted {
        Edge *e;
        double xb, xt, dx;
        int prev;  // the entry before it in the sorted list, -1 none
    };
    std::vector<Sorted> st;
    int head = -1;
    const double dy = yt - yb;
    for (Edge *e = aet_; e; e = e->next) {
        if (!(e->bstate[kAbove] == bsHead || e->bundle[kAbove][kClip] || e->bundle[kAbove][kSubj]))
            continue;
        // The slot holding the index of the entry E is compared with.
        int owner = -1;  // -1: the list head
        for (;;) {
            const int s = owner < 0 ? head : st[size_t(owner)].prev;
            bool place = s < 0;
            if (!place) {
                const Sorted &S = st[size_t(s)];
                const double den = (S.xt - S.xb) - (e->xt - e->xb);
                place = e->xt >= S.xt || e->dx == S.dx || std::fabs(den) <= eps_;
                if (!place) {
                    const double r = (e->xb - S.xb) / den;
                    const Crossing c{S.e, e, S.xb + r * (S.xt - S.xb), r * dy};
                    crossings_.push_back(c);
                    owner = s;
                    continue;
                }
            }
            st.push_back({e, e->xb, e->xt, e->dx, s});
            const int added = int(st.size()) - 1;
            if (owner < 0)
                head = added;
            else
                st[size_t(owner)].prev = added;
            break;
        }
    }
    // Ascending y; crossings of equal y keep the order they were found in.
    auto key = [](const Crossing &c) { return std::isnan(c.y) ? INFINITY : c.y; };
    std::stable_sort(crossings_.begin(), crossings_.end(),
                     [&](const Crossing &a, const Crossing &b) { return key(a) < key(b); });
}

// The bundle of e1 (its tails, then e1) directly follows e0.
bool Adjacent(const Edge *e0, const Edge *e1)
{
    const Edge *x = e0->next;
    while (x && x != e1 && x->bstate[kAbove] == bsTail) x = x->next;
    return x == e1;
}

// Exchanges the bundle of e0 (e0 and the tails directly before it) with the
// bundle of e1, which must follow it directly. False when the table does not
// hold them that way (nothing is changed then).
bool Sweep::SwapBundles(Edge *e0, Edge *e1)
{
    if (!Adjacent(e0, e1)) return false;
    Edge *prev = e0->prev;
    Edge *next = e1->next;
    if (e0->bstate[kAbove] == bsHead) {
        while (prev && prev->bstate[kAbove] == bsTail) prev = prev->prev;
    }
    if (next) next->prev = e0;
    if (!prev) {
        aet_->prev = e1;
        e1->next = aet_;
        aet_ = e0->next;
    } else {
        prev->next->prev = e1;
        e1->next = prev->next;
        prev->next = e0->next;
    }
    e0->next->prev = prev;
    e1->next->prev = e1;
    e0->next = next;
    return true;
}

void Sweep::ProcessCrossings(double yb)
{
    for (size_t i = 0; i < crossings_.size(); ++i) {
        // Crossings that round to nearly the same height (three edges through
        // one point) may come in an order in which the two edges are not yet
        // neighbours; a later crossing of neighbours goes first then, as the
        // exchanges of neighbours reach the order at the band top. A crossing
        // whose edges never become neighbours is passed over.
        if (!Adjacent(crossings_[i].e0, crossings_[i].e1)) {
            size_t j = i + 1;
            while (j < crossings_.size() && !Adjacent(crossings_[j].e0, crossings_[j].e1)) ++j;
            if (j == crossings_.size()) continue;
            std::swap(crossings_[i], crossings_[j]);
        }
        const Crossing &it = crossings_[i];
        Edge *e0 = it.e0;
        Edge *e1 = it.e1;
        const bool a0[2] = {e0->bundle[kAbove][kClip], e0->bundle[kAbove][kSubj]};
        const bool a1[2] = {e1->bundle[kAbove][kClip], e1->bundle[kAbove][kSubj]};
        if ((a0[kClip] || a0[kSubj]) && (a1[kClip] || a1[kSubj])) {
            OutNode *p = e0->outp[kAbove];
            OutNode *q = e1->outp[kAbove];
            const double x = it.x, y = it.y + yb;
            bool in[2];
            for (int k = 0; k < 2; ++k)
                in[k] = (a0[k] && e0->bside[k] == kLeft) || (a1[k] && e1->bside[k] == kRight) ||
                        (!a0[k] && !a1[k] && e0->bside[k] == kRight && e1->bside[k] == kRight);
            bool tr = false, tl = false, br = false, bl = false;
            if (winding_) {
                // Between the edges below the crossing, right of both, left
                // of both, between them above.
                const int w = e0->wleft, w0 = e0->wsum[kAbove], w1 = e1->wsum[kAbove];
                tr = w + w0 > 0;
                tl = w + w0 + w1 > 0;
                br = w > 0;
                bl = w + w1 > 0;
            } else if (op_ >= pcDiff && op_ <= pcUnion) {
                tr = Combine(op_, in[kClip], in[kSubj]);
                tl = Combine(op_, in[kClip] != a1[kClip], in[kSubj] != a1[kSubj]);
                br = Combine(op_, in[kClip] != a0[kClip], in[kSubj] != a0[kSubj]);
                bl = Combine(op_, (in[kClip] != a1[kClip]) != a0[kClip],
                             (in[kSubj] != a1[kSubj]) != a0[kSubj]);
            }
            switch (tr + 2 * tl + 4 * br + 8 * bl) {
            case 8:
            case 7:
                StartContour(e0, x, y);
                e1->outp[kAbove] = e0->outp[kAbove];
                break;
            case 4:
                if (p) {
                    AddRight(p, x, y);
                    e1->outp[kAbove] = p;
                    e0->outp[kAbove] = nullptr;
                }
                break;
            case 2:
                if (q) {
                    AddLeft(q, x, y);
                    e0->outp[kAbove] = q;
                    e1->outp[kAbove] = nullptr;
                }
                break;
            case 1:
                if (p && q) {
                    AddLeft(p, x, y);
                    MergeRight(p, q);
                    e0->outp[kAbove] = e1->outp[kAbove] = nullptr;
                }
                break;
            case 11:
                if (p) {
                    AddLeft(p, x, y);
                    e1->outp[kAbove] = p;
                    e0->outp[kAbove] = nullptr;
                }
                break;
            case 13:
                if (q) {
                    AddRight(q, x, y);
                    e0->outp[kAbove] = q;
                    e1->outp[kAbove] = nullptr;
                }
                break;
            case 14:
                if (p && q) {
                    AddRight(p, x, y);
                    MergeLeft(p, q);
                    e0->outp[kAbove] = e1->outp[kAbove] = nullptr;
                }
                break;
            case 6:
                if (p && q) {
                    AddRight(p, x, y);
                    MergeLeft(p, q);
                    StartContour(e0, x, y);
                    e1->outp[kAbove] = e0->outp[kAbove];
                }
                break;
            case 9:
                if (p && q) {
                    AddLeft(p, x, y);
                    MergeRight(p, q);
                    StartContour(e0, x, y);
                    e1->outp[kAbove] = e0->outp[kAbove];
                }
                break;
            default: break;
            }
        }
        for (int k = 0; k < 2; ++k) {
            if (a0[k]) e1->bside[k] = !e1->bside[k];
            if (a1[k]) e0->bside[k] = !e0->bside[k];
        }
        if (winding_) {
            const int w = e0->wleft;
            e1->wleft = w;
            e0->wleft = w + e1->wsum[kAbove];
        }
        SwapBundles(e0, e1);
    }
}

void Sweep::PrepareNextBand(double yt)
{
    Edge *next = nullptr;
    for (Edge *e = aet_; e; e = next) {
        next = e->next;
        Edge *succ = e->succ;
        if (e->top.Y == yt && succ) {
            succ->outp[kBelow] = e->outp[kAbove];
            succ->bstate[kBelow] = e->bstate[kAbove];
            succ->bundle[kBelow][kClip] = e->bundle[kAbove][kClip];
            succ->bundle[kBelow][kSubj] = e->bundle[kAbove][kSubj];
            succ->wsum[kBelow] = e->wsum[kAbove];
            Edge *prev = e->prev;
            if (prev)
                prev->next = succ;
            else
                aet_ = succ;
            if (next) next->prev = succ;
            succ->prev = prev;
            succ->next = next;
        } else {
            e->outp[kBelow] = e->outp[kAbove];
            e->bstate[kBelow] = e->bstate[kAbove];
            e->bundle[kBelow][kClip] = e->bundle[kAbove][kClip];
            e->bundle[kBelow][kSubj] = e->bundle[kAbove][kSubj];
            e->wsum[kBelow] = e->wsum[kAbove];
            e->xb = e->xt;
        }
        e->outp[kAbove] = nullptr;
    }
}

void Sweep::Collect(TVyClipPolygon &result)
{
    result.Clear();
    // A chain never holds more vertices than were made; a longer walk would
    // mean a broken chain, and the contour is dropped.
    const size_t limit = vertices_.size();
    for (OutNode *p = out_; p; p = p->next) {
        if (Proxy(p) != p) continue;  // joined into another contour
        TVyPointArray pts;
        bool broken = false;
        for (OutVertex *v = p->v[kLeft]; v; v = v->next) {
            if (pts.size() >= limit) {
                broken = true;
                break;
            }
            pts.push_back({v->x, v->y});
        }
        if (broken) continue;
        // Repeated vertices and contours without area (a "hole" of three
        // identical points, a spike) would become degenerate polygons.
        pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
        while (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
        if (pts.size() < 3) continue;
        double twice = 0;
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            const TVyPoint a{pts[i].X - pts[0].X, pts[i].Y - pts[0].Y};
            const TVyPoint b{pts[i + 1].X - pts[0].X, pts[i + 1].Y - pts[0].Y};
            twice += a.X * b.Y - b.X * a.Y;
        }
        if (std::fabs(twice) <= eps_ * eps_) continue;
        std::reverse(pts.begin(), pts.end());
        const int32_t i = result.Add(TVyClipContour(std::move(pts)));
        result.SetHole(i, p->hole);
    }
}

void Sweep::Run(TVyClipPolygon &result)
{
    result.Clear();
    if (lmt_.empty()) return;
    std::sort(sbt_.begin(), sbt_.end());
    sbt_.erase(std::unique(sbt_.begin(), sbt_.end()), sbt_.end());
    parity_[kClip] = op_ == pcDiff ? kRight : kLeft;
    parity_[kSubj] = kLeft;
    auto lm = lmt_.begin();
    for (size_t band = 0; band < sbt_.size(); ++band) {
        const double yb = sbt_[band];
        const bool hasTop = band + 1 < sbt_.size();
        const double yt = hasTop ? sbt_[band + 1] : yb;
        if (lm != lmt_.end() && lm->first == yb) {
            for (Edge *e = lm->second; e; e = e->nextBound) AddToAet(e);
            ++lm;
        }
        if (!aet_) continue;
        EdgePass(yb);
        RemoveFinished(yb, yt, hasTop);
        if (!hasTop) break;
        BuildCrossings(yb, yt);
        ProcessCrossings(yb);
        PrepareNextBand(yt);
    }
    Collect(result);
}

struct Box {
    double X1 = 1e20, Y1 = 1e20, X2 = -1e20, Y2 = -1e20;
};

Box ContourBox(const TVyClipContour &c)
{
    Box b;
    for (int32_t i = 0; i < c.UsableCount(); ++i) {
        const TVyPoint &p = (*c.Points)[size_t(i)];
        b.X1 = std::min(b.X1, p.X);
        b.Y1 = std::min(b.Y1, p.Y);
        b.X2 = std::max(b.X2, p.X);
        b.Y2 = std::max(b.Y2, p.Y);
    }
    return b;
}

bool FiniteContour(const TVyClipContour &c)
{
    for (int32_t i = 0; i < c.UsableCount(); ++i) {
        const TVyPoint &p = (*c.Points)[size_t(i)];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    }
    return true;
}

std::vector<bool> NonFinite(const TVyClipPolygon &poly)
{
    std::vector<bool> skip(size_t(poly.Count()));
    for (int32_t c = 0; c < poly.Count(); ++c) skip[size_t(c)] = !FiniteContour(poly.Contour(c));
    return skip;
}

// Leaves out the contours whose box meets no contour of the other polygon:
// clip contours for a difference and an intersection, subject contours as
// well for an intersection.
void BoxPretest(int op, const TVyClipPolygon &subj, const TVyClipPolygon &clip,
                std::vector<bool> &skipSubj, std::vector<bool> &skipClip)
{
    std::vector<Box> sb, cb;
    for (int32_t s = 0; s < subj.Count(); ++s) sb.push_back(ContourBox(subj.Contour(s)));
    for (int32_t c = 0; c < clip.Count(); ++c) cb.push_back(ContourBox(clip.Contour(c)));
    auto overlap = [](const Box &s, const Box &c) {
        return s.X2 >= c.X1 && s.X1 <= c.X2 && s.Y2 >= c.Y1 && s.Y1 <= c.Y2;
    };
    std::vector<bool> subjHit(sb.size(), false);
    for (size_t c = 0; c < cb.size(); ++c) {
        bool any = false;
        for (size_t s = 0; s < sb.size(); ++s)
            if (overlap(sb[s], cb[c])) {
                any = true;
                subjHit[s] = true;
            }
        if (!any) skipClip[c] = true;
    }
    if (op == pcInt)
        for (size_t s = 0; s < sb.size(); ++s)
            if (!subjHit[s]) skipSubj[s] = true;
}

}  // namespace

void ClipPolygons(int Op, const TVyClipPolygon &Subject, const TVyClipPolygon &Clip,
                  TVyClipPolygon &Result)
{
    Result.Clear();
    if (Op < pcDiff || Op > pcUnion) return;
    const bool noSubj = Subject.Count() == 0, noClip = Clip.Count() == 0;
    if ((noSubj && noClip) || (noSubj && (Op == pcDiff || Op == pcInt)) || (noClip && Op == pcInt))
        return;
    std::vector<bool> skipSubj = NonFinite(Subject), skipClip = NonFinite(Clip);
    if ((Op == pcDiff || Op == pcInt) && !noSubj && !noClip)
        BoxPretest(Op, Subject, Clip, skipSubj, skipClip);
    Box all;
    for (const TVyClipPolygon *poly : {&Subject, &Clip})
        for (int32_t c = 0; c < poly->Count(); ++c) {
            const bool skipped = poly == &Subject ? skipSubj[size_t(c)] : skipClip[size_t(c)];
            if (skipped) continue;
            const Box b = ContourBox(poly->Contour(c));
            all.X1 = std::min(all.X1, b.X1);
            all.Y1 = std::min(all.Y1, b.Y1);
            all.X2 = std::max(all.X2, b.X2);
            all.Y2 = std::max(all.Y2, b.Y2);
        }
    const double extent = all.X2 >= all.X1 ? std::max(all.X2 - all.X1, all.Y2 - all.Y1) : 0.0;
    Sweep sweep(Op, extent);
    sweep.AddPolygon(Subject, skipSubj, kSubj);
    sweep.AddPolygon(Clip, skipClip, kClip);
    sweep.Run(Result);
}

void UnionByWinding(const TVyClipPolygon &Subject, TVyClipPolygon &Result)
{
    Result.Clear();
    if (Subject.Count() == 0) return;
    const std::vector<bool> skip = NonFinite(Subject);
    Box all;
    for (int32_t c = 0; c < Subject.Count(); ++c) {
        if (skip[size_t(c)]) continue;
        const Box b = ContourBox(Subject.Contour(c));
        all.X1 = std::min(all.X1, b.X1);
        all.Y1 = std::min(all.Y1, b.Y1);
        all.X2 = std::max(all.X2, b.X2);
        all.Y2 = std::max(all.Y2, b.Y2);
    }
    const double extent = all.X2 >= all.X1 ? std::max(all.X2 - all.X1, all.Y2 - all.Y1) : 0.0;
    Sweep sweep(pcUnion, extent, true);
    sweep.AddPolygon(Subject, skip, kSubj);
    sweep.Run(Result);
}
