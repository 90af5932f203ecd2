#include "reading/MecabReader.h"

#include "platform/PluginLoad.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <mecab.h>

#include <algorithm>

namespace {

// MeCab's C functions, resolved in libmecab.so.2 at the first load() (so the library is not
// loaded at start-up). mecab.h gives their types only.
#define FB_MECAB_FUNCTIONS(F)                                                                                \
    F(mecab_model_new2)                                                                                      \
    F(mecab_model_destroy)                                                                                   \
    F(mecab_model_new_tagger)                                                                                \
    F(mecab_model_new_lattice)                                                                               \
    F(mecab_destroy)                                                                                         \
    F(mecab_lattice_destroy)                                                                                 \
    F(mecab_lattice_set_sentence)                                                                            \
    F(mecab_parse_lattice)                                                                                   \
    F(mecab_lattice_get_bos_node)

struct MecabApi {
    FB_MECAB_FUNCTIONS(FB_SYSTEM_FUNCTION)
    bool loaded = false;
};

// The functions once loaded (loaded is false when the library or one of them is missing: then
// nothing is read, as without a dictionary).
const MecabApi& mecab()
{
    static MecabApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        const pluginload::SystemLibrary library {QStringLiteral("mecab"), QStringLiteral("2")};
        QString why;
        FB_MECAB_FUNCTIONS(FB_SYSTEM_RESOLVE)
        api.loaded = why.isEmpty();
    });
    return api;
}

struct ModelDeleter {
    void operator()(mecab_model_t* m) const { mecab().mecab_model_destroy(m); }
};
struct TaggerDeleter {
    void operator()(mecab_t* t) const { mecab().mecab_destroy(t); }
};
struct LatticeDeleter {
    void operator()(mecab_lattice_t* l) const { mecab().mecab_lattice_destroy(l); }
};
using ModelPtr = std::unique_ptr<mecab_model_t, ModelDeleter>;

} // namespace

struct MecabReader::Engine {
    // Declared in this order so the tagger and the lattice go before their model.
    ModelPtr model;
    std::unique_ptr<mecab_t, TaggerDeleter> tagger;
    std::unique_ptr<mecab_lattice_t, LatticeDeleter> lattice;
};

MecabReader::MecabReader(QStringList dictionaryDirs)
    : m_dirs(std::move(dictionaryDirs))
{
}

// Defined here because unique_ptr needs the complete Engine type to delete it.
MecabReader::~MecabReader() = default;

QStringList MecabReader::debianDictionaryDirs()
{
    return {QStringLiteral("/var/lib/mecab/dic/naist-jdic"), QStringLiteral("/var/lib/mecab/dic/ipadic-utf8"),
        QStringLiteral("/var/lib/mecab/dic/debian")};
}

namespace {

ModelPtr openModel(const QByteArray& arguments)
{
    return ModelPtr(mecab().mecab_model_new2(arguments.constData()));
}

// MeCab cuts its argument string into words at white space, from a fixed copy of 8192 bytes
// into a fixed table of 64 words, checking neither bound (0.996: a longer string is read past
// its end, more words overrun the table). A folder is passed only as one word well within both.
bool fitsMecabArguments(const QByteArray& dir)
{
    constexpr qsizetype kMaxDirBytes = 4096;
    if (dir.isEmpty() || dir.size() > kMaxDirBytes) return false;
    return std::none_of(dir.begin(), dir.end(),
        [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

QStringList splitFeature(const char* feature)
{
    // Fields are comma-separated; none of the dictionaries' own fields holds a comma.
    return QString::fromUtf8(feature).split(u',');
}

} // namespace

bool MecabReader::load()
{
    std::call_once(m_once, [this] {
        if (!mecab().loaded) return;
        ModelPtr model;
        for (const QString& dir : m_dirs) {
            if (!QFileInfo(dir + QStringLiteral("/sys.dic")).isFile()) continue;
            const QByteArray encoded = QFile::encodeName(dir);
            if (!fitsMecabArguments(encoded)) continue;
            // Our own arguments only: no configuration file of the user's or the system's.
            model = openModel("-r /dev/null -d " + encoded);
            if (model) {
                m_loadedDir = dir;
                break;
            }
        }
        if (!model && m_dirs.isEmpty()) model = openModel(QByteArray());
        if (!model) return;
        auto engine = std::make_unique<Engine>();
        engine->tagger.reset(mecab().mecab_model_new_tagger(model.get()));
        engine->lattice.reset(mecab().mecab_model_new_lattice(model.get()));
        if (!engine->tagger || !engine->lattice) return;
        engine->model = std::move(model);
        m_engine = std::move(engine);
    });
    return m_engine != nullptr;
}

QString MecabReader::dictionaryDir() const
{
    return m_loadedDir;
}

QList<Morpheme> MecabReader::parse(const QString& text)
{
    QList<Morpheme> words;
    if (!load()) return words;
    const std::lock_guard lock(m_mutex);
    const QByteArray utf8 = text.toUtf8();
    const MecabApi& api = mecab();
    mecab_lattice_t* lattice = m_engine->lattice.get();
    api.mecab_lattice_set_sentence(lattice, utf8.constData());
    if (!api.mecab_parse_lattice(m_engine->tagger.get(), lattice)) return words;
    for (const mecab_node_t* node = api.mecab_lattice_get_bos_node(lattice); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        Morpheme m;
        m.surface = QString::fromUtf8(node->surface, int(node->length));
        const QStringList f = splitFeature(node->feature);
        m.partOfSpeech = f.value(0);
        m.subclass = f.value(1);
        const QString pronunciation = f.value(8);
        if (node->stat != MECAB_UNK_NODE && !pronunciation.isEmpty() && pronunciation != u"*")
            m.pronunciation = pronunciation;
        words << m;
    }
    return words;
}
