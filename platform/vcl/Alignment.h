#pragma once
// How text lines up across its rectangle: the Alignment of labels, memos and
// panels, and of the text blocks they lay out.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
