/*
 * Keeps the selected frames as runs that Normalise holds sorted, disjoint and not touching, with
 * the current frame and the anchor beside them. The user actions clamp the frame they get, then
 * rebuild the runs from it, the anchor and the current frame. When frames are inserted, removed or
 * moved, the matching Frames… method maps every run and both indices into the new numbering. Where
 * runs may then overlap, touch or come out of order, it calls Normalise.
 */
#include "model/FrameSelection.h"

#include <algorithm>

namespace dover {

namespace {

// The runs of `ranges` with `out` taken out: the parts before and after it.
std::vector<FrameRange> Without(const std::vector<FrameRange>& ranges, FrameRange out) {
    // A run clear of `out` is kept whole, and one that overlaps keeps only its parts outside it:
    // {2,5} minus {4,1} gives {2,2} and {5,2}. Order is kept, so sorted input stays sorted.
    std::vector<FrameRange> kept;
    kept.reserve(ranges.size() + 1);
    for (const FrameRange& range : ranges) {
        if (range.End() <= out.First || range.First >= out.End()) {
            kept.push_back(range);
            continue;
        }
        if (range.First < out.First) {
            kept.push_back({range.First, out.First - range.First});
        }
        if (range.End() > out.End()) {
            kept.push_back({out.End(), range.End() - out.End()});
        }
    }
    return kept;
}

} // namespace

FrameSelection::FrameSelection(std::size_t frameCount) {
    Reset(frameCount);
}

std::size_t FrameSelection::SelectedCount() const {
    std::size_t count = 0;
    for (const FrameRange& range : Selected) {
        count += range.Count;
    }
    return count;
}

bool FrameSelection::Contains(std::size_t frame) const {
    // The first run that ends after `frame` holds it, if any does.
    const auto run = std::upper_bound(
        Selected.begin(), Selected.end(), frame,
        [](std::size_t wanted, const FrameRange& range) { return wanted < range.End(); });
    // With runs {1,2} and {5,3}, frame 4 finds {5,3} (end 8 > 4), but 5 > 4, so frame 4 is not
    // selected. The search depends on the runs being sorted and disjoint.
    return run != Selected.end() && run->First <= frame;
}

std::size_t FrameSelection::First() const {
    return Selected.empty() ? 0 : Selected.front().First;
}

std::size_t FrameSelection::Last() const {
    return Selected.empty() ? 0 : Selected.back().Last();
}

std::size_t FrameSelection::Clamped(std::size_t frame) const {
    // Keeps Frames - 1 from wrapping when there are no frames.
    return Frames == 0 ? 0 : std::min(frame, Frames - 1);
}

void FrameSelection::SelectOnly(std::size_t frame) {
    Selected.clear();
    if (Frames != 0) {
        Selected.push_back({frame, 1});
    }
}

void FrameSelection::Click(std::size_t frame) {
    CurrentFrame = AnchorFrame = Clamped(frame);
    SelectOnly(CurrentFrame);
}

void FrameSelection::ExtendTo(std::size_t frame) {
    CurrentFrame = Clamped(frame);
    Selected.clear();
    if (Frames != 0) {
        const std::size_t from = std::min(AnchorFrame, CurrentFrame);
        // The run covers both ends, whichever comes first: anchor 5 and frame 2 give {2,4}, frames
        // 2 to 5. The anchor stays, so repeated Shift moves pivot on it.
        Selected.push_back({from, std::max(AnchorFrame, CurrentFrame) - from + 1});
    }
}

void FrameSelection::Toggle(std::size_t frame) {
    if (Frames == 0) {
        return;
    }
    frame = Clamped(frame);
    CurrentFrame = AnchorFrame = frame;
    // Adding may join neighbouring runs, which Normalise merges. Taking out happens only while
    // more than one frame is selected, so a lone selected frame stays selected, yet it still
    // becomes current and the anchor.
    if (!Contains(frame)) {
        Selected.push_back({frame, 1});
        Normalise();
    } else if (SelectedCount() > 1) {
        Selected = Without(Selected, {frame, 1});
    }
}

void FrameSelection::Navigate(FrameKey key, bool extend) {
    if (Frames == 0) {
        return;
    }
    std::size_t to = CurrentFrame;
    switch (key) {
    case FrameKey::Left:
        // Left stops at 0 and Right, through Clamped, at the last frame; both start from the
        // current frame, not from the anchor.
        to = CurrentFrame == 0 ? 0 : CurrentFrame - 1;
        break;
    case FrameKey::Right:
        to = Clamped(CurrentFrame + 1);
        break;
    case FrameKey::Home:
        to = 0;
        break;
    case FrameKey::End:
        to = Frames - 1;
        break;
    }
    if (extend) {
        ExtendTo(to);
    } else {
        Click(to);
    }
}

void FrameSelection::SelectAll() {
    Selected.clear();
    if (Frames != 0) {
        Selected.push_back({0, Frames});
    }
}

void FrameSelection::Collapse() {
    AnchorFrame = CurrentFrame;
    SelectOnly(CurrentFrame);
}

void FrameSelection::SelectRange(std::size_t first, std::size_t count) {
    if (Frames == 0) {
        return;
    }
    first = Clamped(first);
    // The floor of 1 keeps the selection non-empty and the ceiling keeps it inside the animation:
    // with 10 frames, first 8 and count 5 give {8,2}.
    count = std::clamp<std::size_t>(count, 1, Frames - first);
    CurrentFrame = AnchorFrame = first;
    Selected.assign(1, {first, count});
}

void FrameSelection::Reset(std::size_t frameCount) {
    Frames = frameCount;
    CurrentFrame = AnchorFrame = 0;
    SelectOnly(0);
}

void FrameSelection::Normalise() {
    std::sort(Selected.begin(), Selected.end(),
              [](const FrameRange& a, const FrameRange& b) { return a.First < b.First; });
    std::vector<FrameRange> merged;
    merged.reserve(Selected.size());
    for (const FrameRange& range : Selected) {
        if (range.Count == 0) {
            continue;
        }
        // Runs that overlap or merely touch are joined: {2,3} followed by {5,1} has 5 <= 5, giving
        // count max(5, 6) - 2 = 4, so the run {2,4}.
        if (!merged.empty() && range.First <= merged.back().End()) {
            merged.back().Count = std::max(merged.back().End(), range.End()) - merged.back().First;
        } else {
            merged.push_back(range);
        }
    }
    Selected = std::move(merged);
    // A selection left empty, as FramesRemoved can leave it, falls back to the current frame.
    if (Selected.empty() && Frames != 0) {
        Selected.push_back({CurrentFrame, 1});
    }
}

void FrameSelection::FramesInserted(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    // There was no selection to move, so the first new frame is selected, as Reset does.
    if (Frames == 0) {
        Reset(count);
        return;
    }
    first = std::min(first, Frames);
    const auto shifted = [first, count](std::size_t frame) {
        return frame >= first ? frame + count : frame;
    };
    std::vector<FrameRange> moved;
    moved.reserve(Selected.size() + 1);
    for (const FrameRange& range : Selected) {
        // A run that spans the insertion point is split around the new, unselected frames: {2,5}
        // with 3 frames inserted at 4 becomes {2,2} and {7,3}. The pieces never touch and keep
        // their order, so no Normalise is needed.
        if (range.First < first && range.End() > first) {
            moved.push_back({range.First, first - range.First});
            moved.push_back({first + count, range.End() - first});
        } else {
            moved.push_back({shifted(range.First), range.Count});
        }
    }
    Selected = std::move(moved);
    Frames += count;
    CurrentFrame = shifted(CurrentFrame);
    AnchorFrame = shifted(AnchorFrame);
}

void FrameSelection::FramesRemoved(std::size_t first, std::size_t count) {
    if (first >= Frames || count == 0) {
        return;
    }
    count = std::min(count, Frames - first);
    const std::size_t end = first + count;
    // Frames shrinks before `kept` runs so that Clamped uses the new count. With 10 frames,
    // removing 7–9 turns a current frame 8 into min(8, 7) = 7, clamped to 6.
    Frames -= count;
    // A frame after the removed ones moves down; one among them becomes the
    // frame that followed them.
    const auto kept = [&](std::size_t frame) {
        const std::size_t moved = frame >= end ? frame - count : std::min(frame, first);
        return Clamped(moved);
    };
    std::vector<FrameRange> left = Without(Selected, {first, count});
    // Runs after the gap shift down and may now touch an earlier run: {1,2} and {6,3} with 3–5
    // removed give {1,2} and {3,3}, which Normalise merges into {1,5}.
    for (FrameRange& range : left) {
        if (range.First >= end) {
            range.First -= count;
        }
    }
    Selected = std::move(left);
    CurrentFrame = kept(CurrentFrame);
    AnchorFrame = kept(AnchorFrame);
    Normalise();
}

void FrameSelection::FramesMoved(std::size_t first, std::size_t count, std::size_t to) {
    if (count == 0 || first >= Frames || first == to) {
        return;
    }
    count = std::min(count, Frames - first);
    to = std::min(to, Frames - count);
    // Where frame i goes: the block to `to`, the others closing the gap it
    // left and opening one for it at `to`.
    const auto moved = [=](std::size_t frame) {
        if (frame >= first && frame < first + count) {
            return to + (frame - first);
        }
        // With 10 frames, first 2, count 3 and to 5: frame 3 goes to 6, frame 6 closes down to 3,
        // and frame 8 becomes 5 and reopens to 8. Frames 5–7 thus fill 2–4.
        const std::size_t rest = frame < first ? frame : frame - count;
        return rest < to ? rest : rest + count;
    };
    // Each run, cut where the block starts and ends and where it goes in,
    // moves in pieces that stay whole.
    const std::size_t cuts[] = {first, first + count, to < first ? to : to + count};
    std::vector<FrameRange> pieces;
    pieces.reserve(Selected.size() * 4);
    // Each run is cut wherever `moved` stops being one constant shift. With the cuts 2, 5 and 8
    // from the example above, run {0,10} becomes {0,2}, {5,3}, {2,3} and {8,2}, which Normalise
    // sorts and joins back into {0,10}.
    for (FrameRange range : Selected) {
        std::size_t from = range.First;
        std::vector<std::size_t> inside;
        for (const std::size_t cut : cuts) {
            if (cut > range.First && cut < range.End()) {
                inside.push_back(cut);
            }
        }
        std::sort(inside.begin(), inside.end());
        inside.push_back(range.End());
        for (const std::size_t cut : inside) {
            if (cut > from) {
                pieces.push_back({moved(from), cut - from});
                from = cut;
            }
        }
    }
    Selected = std::move(pieces);
    CurrentFrame = moved(CurrentFrame);
    AnchorFrame = moved(AnchorFrame);
    Normalise();
}

} // namespace dover
