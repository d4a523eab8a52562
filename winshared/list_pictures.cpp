// The picture tables of the lists, loaded once per run.
#include "winshared/winshared.h"

// Keeps the list bitmaps in two shared tables: loading fills just the empty slots, so a repeated
// call leaks nothing and retries failed ones.
HBITMAP DrivePictures[5];
HBITMAP LinePictures[6];

void LoadListPictures(HINSTANCE instance)
{
    for (int i = 0; i < 5; ++i)
        if (DrivePictures[i] == nullptr)
            DrivePictures[i] = LoadBitmapA(instance, MAKEINTRESOURCEA(2 + i));
    for (int i = 0; i < 6; ++i)
        if (LinePictures[i] == nullptr)
            LinePictures[i] = LoadBitmapA(instance, MAKEINTRESOURCEA(IconParent + i));
}

void FreeListPictures(void)
{
    // Iterates by reference so that the slot itself is cleared and can be loaded again.
    for (HBITMAP& picture : DrivePictures) {
        if (picture != nullptr)
            DeleteObject(picture);
        picture = nullptr;
    }
    for (HBITMAP& picture : LinePictures) {
        if (picture != nullptr)
            DeleteObject(picture);
        picture = nullptr;
    }
}
