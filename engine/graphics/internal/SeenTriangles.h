#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/graphics/internal/CameraRecords.h"
#include "engine/graphics/internal/Draw.h"

namespace Engine {
class Camera;
class Mesh;
class RenderTexture;
}  // namespace Engine

namespace Engine::Gpu {

struct DrawContext;
struct DrawItem;
struct Target;
class Program;
class ShaderPass;

/// What a camera that stands still saw of the solid draws that stand still with it, so that from then on they send
/// the driver only their triangles and instances that show. The driver shades, sets up and bins every triangle that
/// faces the camera on the thread that draws, however little of it the depth test then lets through.
///
/// Once the camera's view and a draw's mesh, transform, material and values have stayed as they were for a frame,
/// the camera draws those draws once into its own picture, before it is cleared for the real one, each triangle
/// giving the number of its last corner and of its instance through the draw's own vertex stage, so that it covers
/// the same pixels at the same depths, and reads the numbers back. A triangle whose number shows nowhere lies behind
/// others wherever it would draw, so leaving it out changes no pixel; where corners are shared, every triangle that
/// ends on a corner that shows is kept. What moves, merged small meshes, and passes that blend, cut out, leave depth
/// or colour unwritten or read the clock in their vertex stage neither hide anything in that picture nor are cut.
/// A multisampled picture cannot give its numbers back as drawn: they go into a plain picture with a pixel for each
/// place where the picture takes a sample, so that every triangle that covers a sample shows there. That holds for
/// the usual patterns of 2, 4 and 8 samples, which lie at the centres of a grid of as many cells across each pixel.
/// Where that plain picture would be large (a reflection at four samples: 9.4 MB), it is drawn a band of rows at a
/// time, each band the whole view moved down by whole pixels, so that the draws are sent once for each band.
/// The view's matrices, the picture's size and samples, a still draw that moves, changes, goes or newly stands still
/// forget it.
///
/// The same picture's depth is kept too, as the farthest of each block of pixels, where the driver lets it be read.
/// After the opaque draws the picture's depth is at least as near as that everywhere, as long as nothing was drawn
/// that could push it back: so a piece of a mesh written anew each frame (a sprite of a crowd) whose every corner lies
/// farther than each block that its box touches draws nothing, and is not sent.
///
/// Kept for each camera while it draws, as numbers and index lists only; the picture read back is freed at once.
/// The frame's statistics leave the id picture out. Main thread.
class SeenTriangles : public CameraRecords<SeenTriangles> {
public:
    /// How a batch of items reaches the driver.
    enum class Batch : uint8_t { Alone, Gathered, Instances, Merged };

    /// True while an id picture is drawn: then a draw uses its passes' id programs.
    static bool IsTakingPicture();
    /// While an id picture is drawn: its pixels across each of the real picture's.
    static int PixelsPerPixel();
    /// While an id picture is drawn: the values that a program drawing into it reads, as its vertex stage does. A
    /// change of any of them that is a global value forgets the picture.
    static void NoteValuesRead(const Program& program);
    /// On by default. Off, every camera sends all its triangles: to compare the pictures.
    static void SetEnabled(bool enabled);
    /// How many cameras have a record: for tests.
    static size_t KeptCameras();
    /// The pixels of the plain picture last made for a multisampled one's numbers, which holds one band of them at
    /// a time: for tests.
    static long LastPlainPixels();

    /// Before the opaque items of a render are drawn into `picture`, bound and cleared: compares them with the last
    /// frame's and, where they have stood still for a frame and nothing was taken of them yet, draws them with
    /// `draw` into the id picture, reads it and clears the picture again with `clear`.
    template <class Draw, class Clear>
    void Prepare(std::span<const DrawItem* const> opaque, const Matrix4& viewProjection, const DrawContext& context,
                 const Target& picture, Draw draw, Clear clear) {
        m_viewProjection = viewProjection;
        m_isAfterOpaque = false;
        m_piecesLeftOut = 0;
        if (Compare(opaque, ViewKey(viewProjection, context, picture), picture.viewport) && BeginPicture(picture)) {
            do draw();
            while (NextBand());
            EndPicture(picture);
            clear();
        }
        m_depthHolds = m_hasPicture && !m_farthest.empty();
    }
    /// Once the opaque items have been sent: what is sent from now on is tested against the still depth.
    void EndOpaque() { m_isAfterOpaque = true; }
    /// Something was drawn, or may have been, that could push the picture's depth back: nothing more is left out.
    void DepthMayHaveMoved() { m_depthHolds = false; }

    /// Sends one batch of a render's items: into the id picture while one is taken; an opaque one cut to what
    /// showed; after the opaque ones, without the pieces that lie behind the still depth.
    void Send(std::span<const DrawItem* const> run, DrawCall call, Batch kind);

    /// Switches the still depth off and on, to measure what it saves; on by default.
    static void SetPiecesLeftOut(bool isOn);
    /// The pieces that the last render left out: for tests.
    size_t LastPiecesLeftOut() const { return m_piecesLeftOut; }

    /// Whether the last render took an id picture or sent cut batches: for tests.
    bool HasPicture() const { return m_hasPicture; }

private:
    struct Participant {
        uint64_t batch = 0;
        const Mesh* mesh = nullptr;  ///< For this frame only.
        uint32_t base = 0;           ///< The number of the first corner of its first instance.
        uint32_t vertices = 0;       ///< Corners in an instance.
        uint32_t instances = 0;
        std::vector<uint32_t> indices;         ///< As sent.
        std::vector<uint32_t> shownInstances;  ///< As sent; empty for all.
    };
    struct Cut {
        std::vector<uint32_t> indices;    ///< Empty: none shows.
        std::vector<uint32_t> instances;  ///< Of an instanced batch, those that show; empty for all.
        bool isWhole = false;
        /// Of an instanced batch whose instances show different parts of the mesh: copies of the mesh's corners that
        /// show, instance by instance, with only the triangles of each that show, and the instance of each corner.
        std::shared_ptr<Mesh> copies;
        std::vector<uint32_t> instanceOfCorner;
    };

    /// True where an id picture is to be taken now.
    static uint64_t ViewKey(const Matrix4& viewProjection, const DrawContext& context, const Target& picture);
    static uint64_t ItemKey(const DrawItem& item);
    bool Compare(std::span<const DrawItem* const> opaque, uint64_t viewKey, const PixelBox& box);
    /// Binds and clears what the numbers are drawn into: the picture itself, or the first band of a plain one for a
    /// multisampled one. False, with the picture bound again, where the driver refuses the plain one.
    bool BeginPicture(const Target& picture);
    /// Binds and clears the plain picture for the band `m_band`.
    void BindBand();
    /// Reads the numbers of the band just drawn; binds the next band and gives true if there is one.
    bool NextBand();
    /// Marks the numbers in a box of the bound id picture as seen, and takes its depth into the blocks, whose rows
    /// start at the picture's row `firstRow` (of its plain picture, for a multisampled one).
    void ReadIds(const PixelBox& box, int firstRow);
    /// Takes the depth of a box of the bound id picture into the blocks; false where the driver refuses.
    bool ReadDepth(const PixelBox& box, int firstRow);
    /// Sends a batch of pieces without those that lie behind the still depth.
    void SendPieces(std::span<const uint32_t> pieceEnds, DrawCall call);
    /// The corners of a batch of pieces, where the draw's own vertex stage would take them.
    struct Corners {
        const std::byte* positions;
        size_t stride;
        size_t count;
        Matrix4 toClip;
    };
    /// Whether the triangles of `indices` lie wholly behind the still depth.
    bool IsHidden(std::span<const uint32_t> indices, const Corners& corners) const;
    void EndPicture(const Target& picture);
    void Forget();
    uint64_t KeyOf(const DrawItem* item) const;
    uint64_t BatchKey(std::span<const DrawItem* const> run, Batch kind) const;
    bool TakesPart(std::span<const DrawItem* const> run, const DrawCall& call, Batch kind) const;
    void DrawIds(std::span<const DrawItem* const> run, DrawCall call, Batch kind);
    void CutFrom(const Participant& participant, const std::vector<uint64_t>& seen);
    /// Copies of an instanced batch's mesh for the triangles that show in each instance, where they are fewer than
    /// the cut sends by enough to pay for the copies' larger corners: else none.
    static void CopyShown(const Participant& participant, const std::vector<uint64_t>& seen, Cut& cut);
    /// Of the global values that the id picture's vertex stages read.
    uint64_t GlobalsHash() const;

    uint64_t m_viewKey = 0;
    using KeyedItem = std::pair<const DrawItem*, uint64_t>;
    std::vector<KeyedItem> m_keys;         ///< Of this render's opaque items, by address.
    std::vector<KeyedItem> m_order;        ///< The same in the order drawn, while they are compared.
    std::vector<KeyedItem> m_lastOrder;    ///< In the order drawn: the last frame's, and this one's once compared.
    std::vector<uint64_t> m_lastItems;     ///< The keys of the last frame's opaque items, sorted.
    std::vector<uint64_t> m_items;         ///< This frame's, while they are compared.
    std::vector<uint64_t> m_stillItems;    ///< Of this frame's, those that were there in the last, sorted.
    std::vector<uint64_t> m_pictureItems;  ///< Drawn into the id picture, sorted.
    std::vector<uint64_t> m_pictureAll;    ///< The still items when it was taken, drawn into it or not, sorted.
    bool m_isTaking = false;
    bool m_dithers = false;
    /// The plain picture of a multisampled one, a band of its rows high, while its numbers are drawn.
    std::shared_ptr<RenderTexture> m_plain;
    /// While an id picture is taken: the picture itself, or the plain one with the viewport of all its bands.
    Target m_ids;
    int m_band = 0;
    int m_bands = 1;
    /// While an id picture is taken: of each number, whether it showed.
    std::vector<uint64_t> m_seen;
    /// The frame's draws, triangles and instances before the id picture.
    struct Sent {
        int draws;
        long triangles, instances;
    } m_sentBefore{};
    std::vector<Participant> m_participants;
    uint32_t m_nextId = 1;
    std::unordered_map<uint64_t, Cut> m_cuts;  ///< By batch.
    bool m_cutsAny = false;                    ///< Whether any batch of the picture's leaves anything out.
    bool m_hasPicture = false;
    /// The values that the last id picture's programs read, sorted; the globals among them as they were then, and as
    /// they were in the last frame.
    std::vector<PropertyId> m_valuesRead;
    uint64_t m_globalsAtPicture = 0;
    uint64_t m_globalsLastFrame = 0;

    /// Of the last id picture, the farthest depth in each block of kBlock pixels a side, row by row from the bottom
    /// left of the view; empty where it was not read.
    std::vector<float> m_farthest;
    int m_blockColumns = 0;
    int m_blockRows = 0;
    PixelBox m_view;  ///< The real picture's viewport.
    bool m_readsDepth = false;
    std::vector<uint32_t> m_depthRow;
    Matrix4 m_viewProjection{1.0f};
    bool m_isAfterOpaque = false;
    bool m_depthHolds = false;  ///< In this render, whether the still depth bounds the picture's.
    std::vector<uint32_t> m_pieceIndices;
    size_t m_piecesLeftOut = 0;
};

}  // namespace Engine::Gpu
