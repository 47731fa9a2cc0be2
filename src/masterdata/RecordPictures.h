#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// Pictures of items and holders: JPEG files in the root folder's "Kepek"
// folder. A picture exists when its file exists; no table refers to it.

// The file name (without folder) of an item's picture: the item number and
// ".jpg". An item number holding characters a file name cannot hold on any
// of our platforms (control characters, < > : " / \ | ? * and "%" itself,
// a trailing blank or dot, or a reserved device name such as CON) has
// those characters written as "%" and two capital hex digits per UTF-8
// byte, so "A/B" becomes "A%2FB.jpg"; DecodePictureName reverses it.
QString ItemPictureName(const QString& cikkszam);
QString DecodePictureName(const QString& fileName);
// "dk" followed by the number in seven digits, then ".jpg": dk0000042.jpg.
QString WorkerPictureName(int dolgozo);

QString PictureFolder();
QString ItemPictureFile(const QString& cikkszam);
QString WorkerPictureFile(int dolgozo);
// The item picture that exists: the file named above, or a file named
// with the plain item number that an older installation left (possible
// only for numbers holding "%").
QString ExistingItemPictureFile(const QString& cikkszam);

// Copies a chosen picture over the record's picture file; false when the
// copy failed.
bool CopyRecordPicture(const QString& source, const QString& target);
// Removes the record's picture file; a missing file is not an error.
void DeleteRecordPicture(const QString& target);

// Where a picture of the given size is drawn in a box: at its own size
// when it is smaller than the box both ways, otherwise scaled by the
// smaller of the two ratios (sides rounded to whole pixels); centred.
QRect FitPictureRect(const QSize& picture, const QSize& box);
