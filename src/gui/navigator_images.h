#pragma once
// The navigator's image lists: a picture for every image index of the
// catalogue (1..132), large (32 px) for the icon view and the headers and
// small (16 px) for the tree and table rows. A picture comes from the
// desktop's icon theme where one clearly fits the entry, otherwise it is
// drawn: a tile in the colour of the entry's family with a short glyph.
#include <QIcon>
#include <QPixmap>
#include <array>

namespace orva::gui {

class NavigatorImages {
  public:
    static constexpr int kCount = 132;
    static constexpr int kLarge = 32;
    static constexpr int kSmall = 16;

    // Both sizes of an image index; a null icon for 0 or an index beyond
    // the lists.
    QIcon icon(int index) const;
    // One size of it; a null pixmap where icon() is null.
    QPixmap pixmap(int index, int size) const;
    // The greyed picture of a ghosted entry.
    QIcon ghosted(int index) const;

  private:
    mutable std::array<QIcon, kCount + 1> icons_;
};

}  // namespace orva::gui
