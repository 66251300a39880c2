// The favourites page, F3 or the Favorites button: on the left every top page of the main form set as a tree of its
// questions, on the right the list of favourites. Activating a question of the tree adds it; a favourite is removed
// with its mark or Delete, and F4 jumps to it.
#pragma once

namespace ovani {

struct SetupFeatures;

void BindFavouritesPage(SetupFeatures& features);

}  // namespace ovani
