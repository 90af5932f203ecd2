#include "reading/MecabReader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <mecab.h>

#include <algorithm>

struct MecabReader::Engine {
    std::unique_ptr<MeCab::Model> model;
    std::unique_ptr<MeCab::Tagger> tagger;
    std::unique_ptr<MeCab::Lattice> lattice;
};

MecabReader::MecabReader(QStringList dictionaryDirs)
    : m_dirs(std::move(dictionaryDirs))
{
}

MecabReader::~MecabReader() = default;

QStringList MecabReader::debianDictionaryDirs()
{
    return {QStringLiteral("/var/lib/mecab/dic/naist-jdic"), QStringLiteral("/var/lib/mecab/dic/ipadic-utf8"),
        QStringLiteral("/var/lib/mecab/dic/debian")};
}

namespace {

std::unique_ptr<MeCab::Model> openModel(const QByteArray& arguments)
{
    return std::unique_ptr<MeCab::Model>(MeCab::createModel(arguments.constData()));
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
        std::unique_ptr<MeCab::Model> model;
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
        engine->tagger.reset(model->createTagger());
        engine->lattice.reset(model->createLattice());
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
    MeCab::Lattice& lattice = *m_engine->lattice;
    lattice.set_sentence(utf8.constData());
    if (!m_engine->tagger->parse(&lattice)) return words;
    for (const MeCab::Node* node = lattice.bos_node(); node; node = node->next) {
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
