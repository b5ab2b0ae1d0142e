#pragma once
// The part of the editor below the controls it has always had: the dialog grows downward by
// kPreviewHeight twips for it, and nothing above moves.

namespace quill {

inline constexpr int kPreviewHeight = 1275;

}  // namespace quill
