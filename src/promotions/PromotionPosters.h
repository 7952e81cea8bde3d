#pragma once
// The posters of a promotion: two images in the program folder's CARTAZ, named by the promotion's
// id ("<id>.png" for sheets with a pre-printed frame, "<id>_A4.png" for the complete A4 poster),
// fetched from "/cartaz/" on the chain's web host.
#include <QString>

namespace faunora {

enum class PosterKind { Sheet, A4 };

QString posterFileName(int id, PosterKind kind);
// The file under CARTAZ.
QString posterPath(int id, PosterKind kind);
// "http://<FAUNORA_WEB_HOST>/cartaz/<file name>".
QString posterUrl(int id, PosterKind kind);

struct [[nodiscard]] PosterFetch {
    bool ok = false;
    QString message; // what failed, for the person who asked
    explicit operator bool() const { return ok; }
};

// Fetches both posters of the promotion, each time anew, and replaces both files only when both
// answers are 200 and hold an image the image library reads (within FAUNORA_WEB_TIMEOUT seconds
// each); otherwise the files are left as they were.
PosterFetch fetchPosters(int id);

} // namespace faunora
