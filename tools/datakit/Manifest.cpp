#include "datakit/Manifest.h"

namespace datakit {

const std::vector<ManifestRow>& startupManifest() {
    static const std::vector<ManifestRow> rows;
    return rows;
}

const std::vector<ManifestRow>& landscapeManifest() {
    static const std::vector<ManifestRow> rows;
    return rows;
}

const std::vector<StoredPicture>& expectedStartupPictures() {
    static const std::vector<StoredPicture> pictures;
    return pictures;
}

const std::vector<StoredPicture>& expectedLandscapePictures(int) {
    static const std::vector<StoredPicture> pictures;
    return pictures;
}

const formats::Palette& interfacePalette() {
    static const formats::Palette palette{};
    return palette;
}

const formats::Palette& landscapePalette(int) {
    static const formats::Palette palette{};
    return palette;
}

}  // namespace datakit
