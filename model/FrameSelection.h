#pragma once

// The frames of an animation that the user has selected, as the frame strip
// and every frame operation see them: sorted runs of frames, the current frame
// (the one the editor shows, the moving end of a Shift range) and the anchor
// that a Shift range starts from. The rules are those of file lists: a click
// or a navigation key selects one frame, Shift extends from the anchor, Ctrl
// adds or removes one frame. The selection follows insertions, removals and
// moves of frames, so it always names frames that exist and is never empty
// while there are frames.

#include <cstddef>
#include <vector>

namespace dover {

// `Count` frames from `First` on.
struct FrameRange {
    std::size_t First = 0;
    std::size_t Count = 0;

    std::size_t End() const { return First + Count; }
    std::size_t Last() const { return First + Count - 1; }
    friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

// The keys that move the current frame.
enum class FrameKey { Left, Right, Home, End };

class FrameSelection {
public:
    // `frameCount` frames, the first current and selected.
    explicit FrameSelection(std::size_t frameCount = 1);

    std::size_t FrameCount() const { return Frames; }
    // The frame the editor shows; 0 when there are no frames.
    std::size_t Current() const { return CurrentFrame; }
    std::size_t Anchor() const { return AnchorFrame; }

    // The selected frames as sorted runs, none empty, none touching another.
    const std::vector<FrameRange>& Ranges() const { return Selected; }
    std::size_t SelectedCount() const;
    bool Contains(std::size_t frame) const;
    // The first and the last selected frame; 0 when there are no frames.
    std::size_t First() const;
    std::size_t Last() const;
    // Where pasted frames go: right after the last selected frame.
    std::size_t PasteIndex() const { return Frames == 0 ? 0 : Last() + 1; }

    // A plain click: `frame` becomes current and the anchor, and alone selected.
    void Click(std::size_t frame);
    // Shift+click: `frame` becomes current; the frames from the anchor to it
    // are the selection.
    void ExtendTo(std::size_t frame);
    // Ctrl+click: `frame` is added to the selection or taken out of it (the
    // one selected frame stays), and becomes current and the anchor.
    void Toggle(std::size_t frame);
    // Left, Right, Home, End: like a click on the frame they lead to; with
    // Shift, like a Shift+click on it.
    void Navigate(FrameKey key, bool extend);
    // Ctrl+A: every frame; the current frame and the anchor stay.
    void SelectAll();
    // Escape: the current frame alone, and the anchor there.
    void Collapse();
    // `count` frames from `first` on alone, the first of them current and
    // the anchor (what was pasted or inserted).
    void SelectRange(std::size_t first, std::size_t count);
    // A new animation of `frameCount` frames: its first frame alone.
    void Reset(std::size_t frameCount);

    // The animation changed; the selection keeps to the same frames.
    // `count` new frames before frame `first`, none of them selected.
    void FramesInserted(std::size_t first, std::size_t count);
    // `count` frames from `first` on are gone. A current frame among them
    // becomes the frame that followed them, or the new last frame; a selection
    // left empty becomes the current frame.
    void FramesRemoved(std::size_t first, std::size_t count);
    // `count` frames from `first` on moved so that the first of them is now
    // frame `to`, the others keeping their order (FrameStore::MoveFrames).
    void FramesMoved(std::size_t first, std::size_t count, std::size_t to);

    friend bool operator==(const FrameSelection&, const FrameSelection&) = default;

private:
    void SelectOnly(std::size_t frame);
    std::size_t Clamped(std::size_t frame) const;
    void Normalise();

    std::size_t Frames = 0;
    std::size_t CurrentFrame = 0;
    std::size_t AnchorFrame = 0;
    std::vector<FrameRange> Selected;
};

} // namespace dover
