#pragma once

#include <QIcon>
#include <array>

#include "engine/LogKind.h"

class QPainter;
class QPoint;

// imList: the 16 x 16 pictures of the three kinds of log rows, indexed by
// TLogKind, each with a double-size version for high-DPI screens.
class TLogImageList {
 public:
  static constexpr int kImageSize = 16;

  TLogImageList();

  void Draw(QPainter* painter, QPoint topLeft, TLogKind kind) const;

 private:
  std::array<QIcon, 3> FImages;
};
