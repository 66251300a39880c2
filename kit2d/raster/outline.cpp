/*
 * Builds FreeType outlines from paths, strokes and glyphs, and turns them into spans of coverage.
 * A path is mapped to target coordinates first and then fed to a pen, which either stores the
 * points directly or passes them through FreeType's stroker. Every read by FreeType goes through a
 * view that borrows the outline's vectors. Rasterising hands the spans to a sink, which may blend
 * them at once or record them in a mask.
 */
#include "kit2d/raster/outline.h"

#include <algorithm>

#include "kit2d/path.h"
#include "kit2d/raster/mask.h"

#include FT_STROKER_H

namespace ovani::kit2d {
namespace {

constexpr int kMaxCoordinate = 32000 * kSubpixels;
constexpr size_t kMaxPoints = FT_OUTLINE_POINTS_MAX;
constexpr uint8_t kHalfCovered = 128;

// Converts to 1/64 pixel, so 1.5 becomes 96, and holds the result within 32000 pixels of the
// origin.
FT_Pos ToSubpixels(float value) { return std::clamp(Round(value * kSubpixels), -kMaxCoordinate, kMaxCoordinate); }
FT_Vector ToSubpixels(Point point) { return {ToSubpixels(point.x), ToSubpixels(point.y)}; }

// Calls the pen's MoveTo, LineTo, CubicTo and Close for the mapped path.
template <typename Pen>
void Trace(const Path& path, const Matrix& matrix, Pen& pen) {
    const Point* point = path.Points().data();
    // Consumes one point per call. Move and Line take one, Cubic takes three and Close none, so
    // the verbs and points of a path must agree.
    const auto next = [&] { return ToSubpixels(matrix.Map(*point++)); };
    for (const Path::Verb verb : path.Verbs()) {
        if (verb == Path::Verb::Move) {
            pen.MoveTo(next());
        } else if (verb == Path::Verb::Line) {
            pen.LineTo(next());
        } else if (verb == Path::Verb::Cubic) {
            // Named variables fix the order: C++ does not specify the order in which arguments are
            // evaluated, and each call moves `point` on.
            const FT_Vector control1 = next();
            const FT_Vector control2 = next();
            pen.CubicTo(control1, control2, next());
        } else {
            pen.Close();
        }
    }
}

// FreeType's stroker, which wants to know at the start of a contour whether it will be closed.
class Stroker {
public:
    Stroker(float width, float miterLimit) {
        error_ = FT_Stroker_New(FreeTypeLibrary(), &stroker_);
        // FreeType takes the radius, hence half the width, and the miter limit in 16.16. If
        // creation failed, stroker_ is null, which this call and FT_Stroker_Done ignore, and
        // error_ stops the later steps.
        FT_Stroker_Set(stroker_, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_MITER_FIXED,
                       Round(miterLimit * 0x10000));
    }
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;
    ~Stroker() { FT_Stroker_Done(stroker_); }

    void MoveTo(FT_Vector point) {
        // A contour still pending here was never closed, so it gets ends rather than a join.
        StrokeContour(/*open=*/true);
        start_ = point;
    }
    void LineTo(FT_Vector point) { AddSegment({.end = point}); }
    void CubicTo(FT_Vector control1, FT_Vector control2, FT_Vector end) { AddSegment({end, true, control1, control2}); }
    // start_ is kept, so a LineTo that follows without a MoveTo continues from the closed
    // contour's start.
    void Close() { StrokeContour(/*open=*/false); }

    bool Finish(FT_UInt& points, FT_UInt& contours) {
        // Flushes the last contour, which no later MoveTo or Close has done. It must run before
        // Export, whose buffers are sized from these counts.
        StrokeContour(/*open=*/true);
        return error_ == 0 && FT_Stroker_GetCounts(stroker_, &points, &contours) == 0;
    }
    void Export(FT_Outline& outline) { FT_Stroker_Export(stroker_, &outline); }

private:
    struct Segment {
        FT_Vector end;
        bool curved = false;
        FT_Vector control1 = {};
        FT_Vector control2 = {};
    };

    void AddSegment(const Segment& segment) {
        const FT_Vector from = segments_.empty() ? start_ : segments_.back().end;
        const auto stays = [from](FT_Vector point) { return point.x == from.x && point.y == from.y; };
        // Drops segments that go nowhere. A curve that returns to its start through other control
        // points is a loop and is kept.
        if (stays(segment.end) && (!segment.curved || (stays(segment.control1) && stays(segment.control2)))) return;
        segments_.push_back(segment);
    }

    // Sends the collected contour to FreeType. Segments are held back until here because only the
    // next Move, Close or the end of the path shows whether the contour is open.
    void StrokeContour(bool open) {
        // A contour without segments leaves no mark, and after the first error the remaining
        // contours are skipped.
        if (segments_.empty() || error_ != 0) return;
        error_ = FT_Stroker_BeginSubPath(stroker_, &start_, open);
        for (Segment& segment : segments_) {
            // Gathers errors with OR, so the value is only good for a comparison with 0.
            error_ |= segment.curved ? FT_Stroker_CubicTo(stroker_, &segment.control1, &segment.control2, &segment.end)
                                     : FT_Stroker_LineTo(stroker_, &segment.end);
        }
        if (error_ == 0) error_ = FT_Stroker_EndSubPath(stroker_);
        segments_.clear();
    }

    FT_Stroker stroker_ = nullptr;
    FT_Error error_ = 0;
    FT_Vector start_ = {};
    std::vector<Segment> segments_;
};

struct SpanTarget {
    SpanSink& sink;
    Edges edges;
};

// FreeType calls this for the runs of a row. `context` is the SpanTarget on Rasterize's stack,
// which outlives the calls because rendering finishes before Rasterize returns.
void DeliverSpans(int y, int count, const FT_Span* spans, void* context) {
    const auto& [sink, edges] = *static_cast<SpanTarget*>(context);
    for (const FT_Span& span : std::span(spans, static_cast<size_t>(count))) {
        if (edges == Edges::Smooth) {
            sink.FillSpan(span.x, y, span.len, span.coverage);
        } else if (span.coverage >= kHalfCovered) {
            sink.FillSpan(span.x, y, span.len, kOpaque);
        }
    }
}

class MaskWriter final : public SpanSink {
public:
    explicit MaskWriter(Mask& mask) : mask_(mask) {}
    void FillSpan(int x, int y, int length, uint8_t coverage) override {
        // Overwrites without a bounds check, so the spans must already be clipped to the mask.
        // Pixels that get no span keep the 0 they were created with.
        std::fill_n(mask_.At(x, y), length, coverage);
    }

private:
    Mask& mask_;
};

}  // namespace

Outline Outline::OfFill(const Path& path, const Matrix& matrix) {
    struct Pen {
        Outline outline;

        void MoveTo(FT_Vector point) {
            // Must come before the new point is added, because EndContour marks the last stored
            // point as the end.
            outline.EndContour();
            LineTo(point);
        }
        void LineTo(FT_Vector point) { outline.AddPoint(point, FT_CURVE_TAG_ON); }
        void CubicTo(FT_Vector control1, FT_Vector control2, FT_Vector end) {
            outline.AddPoint(control1, FT_CURVE_TAG_CUBIC);
            outline.AddPoint(control2, FT_CURVE_TAG_CUBIC);
            LineTo(end);
        }
        void Close() { outline.EndContour(); }
    } pen;
    Trace(path, matrix, pen);
    // Ends a last contour that the path left open; after a Close it does nothing.
    pen.Close();
    // A member of a local variable is not moved implicitly, so without std::move the vectors would
    // be copied.
    return std::move(pen.outline);
}

Outline Outline::OfStroke(const Path& path, const Matrix& matrix, float width, float miterLimit) {
    Stroker stroker(width, miterLimit);
    // The points are mapped before stroking, so the matrix does not scale or skew the line's
    // width.
    Trace(path, matrix, stroker);
    FT_UInt points = 0;
    FT_UInt contours = 0;
    if (!stroker.Finish(points, contours) || points == 0 || points > kMaxPoints) return {};

    Outline outline;
    outline.points_.resize(points);
    outline.tags_.resize(points);
    outline.contourEnds_.resize(contours);
    FT_Outline room = outline.View();
    // The stroker appends after the points and contours already counted. Zero counts make it write
    // from the front of the vectors, which were sized just above to hold everything.
    room.n_points = room.n_contours = 0;
    stroker.Export(room);
    return outline;
}

void Outline::AddGlyph(const FT_Outline& glyph, const Matrix& matrix) {
    int index = 0;
    // `contours` holds the index of each contour's last point, so `index` runs on from one contour
    // to the next.
    for (const int end : std::span(glyph.contours, static_cast<size_t>(glyph.n_contours))) {
        for (; index <= end; ++index) {
            const FT_Vector point = glyph.points[index];
            // Glyph outlines have y pointing up, so it is negated: (96, 640) becomes (1.5, -10) in
            // pixels.
            const Point pixel{static_cast<float>(point.x) / kSubpixels, static_cast<float>(-point.y) / kSubpixels};
            // FT_CURVE_TAG keeps just the kind of point, on the curve, conic or cubic, and drops
            // the other flag bits.
            AddPoint(ToSubpixels(matrix.Map(pixel)), FT_CURVE_TAG(glyph.tags[index]));
        }
        EndContour();
    }
}

IntRect Outline::Bounds() const {
    const FT_Outline outline = View();
    FT_BBox box;
    // The control box also encloses the control points of curves. It may be larger than the shape
    // but never cuts it off.
    FT_Outline_Get_CBox(&outline, &box);
    const auto pixels = [](FT_Pos subpixels) { return static_cast<float>(subpixels) / kSubpixels; };
    return RoundOut({pixels(box.xMin), pixels(box.yMin), pixels(box.xMax), pixels(box.yMax)});
}

void Outline::Rasterize(const IntRect& clip, Edges edges, SpanSink& sink) const {
    if (!clip.Overlaps(Bounds())) return;
    FT_Outline outline = View();
    std::vector<FT_Vector> nudged;
    if (edges == Edges::Hard) {
        // Breaks the tie of an edge through the middle of a pixel in the way that Round does.
        nudged = points_;
        // Moves a copy, because translating through the view would change the points of this const
        // outline.
        outline.points = nudged.data();
        FT_Outline_Translate(&outline, 1, 1);
    }
    SpanTarget target{sink, edges};
    FT_Raster_Params parameters = {};
    // DIRECT sends spans to the callback instead of a bitmap, and CLIP makes FreeType respect
    // clip_box. Sinks rely on that, since they write without checking.
    parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    parameters.gray_spans = DeliverSpans;
    parameters.user = &target;
    parameters.clip_box = {clip.left, clip.top, clip.right, clip.bottom};
    FT_Outline_Render(FreeTypeLibrary(), &outline, &parameters);
}

Mask Outline::ToMask(const IntRect& bounds, Edges edges) const {
    Mask mask(bounds);
    MaskWriter writer(mask);
    // Uses the mask's own bounds, which are the default rectangle if `bounds` was empty.
    Rasterize(mask.Bounds(), edges, writer);
    return mask;
}

void Outline::AddPoint(FT_Vector point, int tag) {
    points_.push_back(point);
    tags_.push_back(static_cast<Tag>(tag));
}

void Outline::EndContour() {
    const auto last = static_cast<PointIndex>(points_.size() - 1);
    // Ignores an empty outline and a repeated call, so no contour is recorded twice: after three
    // points the first call stores 2 and the second nothing.
    if (!points_.empty() && (contourEnds_.empty() || contourEnds_.back() != last)) contourEnds_.push_back(last);
}

FT_Outline Outline::View() const {
    FT_Outline outline = {};
    // Counts beyond this limit would not fit, so the view stays empty and nothing is drawn.
    if (points_.size() > kMaxPoints) return outline;
    outline.n_points = static_cast<PointIndex>(points_.size());
    outline.n_contours = static_cast<PointIndex>(contourEnds_.size());
    // FreeType's struct has no const pointers. Whoever writes through a view must own the outline,
    // and a view is stale once the vectors grow.
    outline.points = const_cast<FT_Vector*>(points_.data());
    outline.tags = const_cast<Tag*>(tags_.data());
    outline.contours = const_cast<PointIndex*>(contourEnds_.data());
    return outline;
}

}  // namespace ovani::kit2d
