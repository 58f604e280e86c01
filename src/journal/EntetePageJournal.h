#pragma once
// The head of the HTML journal page: a self-contained page whose script collects the
// event lines appended after it (AjouterEvenement calls) and shows them filtered and
// sorted, newest first, once the page is loaded.
#include <QString>

QString EntetePageJournal();
