/*
 * Fills a property agency's database with synthetic but plausible rows for benchmarks, all drawn
 * from seeded random streams. One Filler object carries a run: it reads the option lists,
 * operators and shops, invents estates in memory, then writes houses and clients and keeps a short
 * record of each. Visits, deals, changes, watches and events are built from those records, so the
 * order of calls in run() matters. The rows of each table pass through table(), which buffers them
 * in an Inserter, commits them in a transaction of their own and notes the row count and the time
 * taken.
 */
#include "bench/generator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/database.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/recordset.h"
#include "core/sqldialect.h"
#include "core/utils.h"
#include "data/initialscolumns.h"
#include "data/schema.h"
#include "operations/eventmgr.h"
#include "operations/sn.h"

namespace {
// Ends each line of a change record and separates the lines of a code rule and of a deal's text.
const QString kCrLf = QStringLiteral("\r\n");
// 1825 days. Listing days are drawn from 1 up to this many days before the reference day.
constexpr int kHistoryDays = 5 * 365;

// splitmix64: small, fast and the same on every platform, unlike the
// distributions of the standard library.
class Rng {
public:
    // Zero is a usable seed too, because next() adds a constant to the state before it mixes the
    // bits.
    explicit Rng(quint64 seed) : m_s(seed) {}
    quint64 next()
    {
        // The state only moves by a fixed step; the shifts and multiplications below scramble a
        // copy of it. The unsigned 64-bit arithmetic is meant to wrap around.
        quint64 z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which is what a double can hold exactly, and divides by 2 to the
    // power 53. The result can be 0 but never 1, and the index calculations built on it rely on
    // that.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // lo..hi, both included
    int range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % quint64(hi - lo + 1)); }
    // As uniform() stays below 1, a p of 0 never succeeds and a p of 1 always does. One number is
    // drawn in either case, so changing p does not shift the draws that follow.
    bool chance(double p) { return uniform() < p; }
    // Box-Muller transform giving mean 0 and deviation 1. The second value the method could yield
    // is dropped, so each call uses two draws.
    double normal()
    {
        // Turns the range 0 up to but excluding 1 into above 0 up to 1, since the logarithm of 0
        // would be infinite.
        const double u1 = 1.0 - uniform();
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    const QString& pick(const QStringList& list)
    {
        // An empty list gives an empty text and uses no draw, so filling an option list that was
        // empty shifts the later values of the same stream. The static string exists because a
        // reference is returned.
        static const QString empty;
        return list.isEmpty() ? empty : list[int(next() % quint64(list.size()))];
    }
    // Index with a bias toward the front of a list ordered by frequency.
    int skewed(int n, double power = 1.8) { return n <= 1 ? 0 : std::min(n - 1, int(std::pow(uniform(), power) * n)); }
    // Returns an index with a probability proportional to its weight; the weights need not add up
    // to 100. With 60, 25, 15 and a uniform value of 0.7, r starts at 70, is not below 60, becomes
    // 10, and 10 is below 25, so the index is 1.
    int weighted(const std::vector<double>& w)
    {
        double total = 0;
        for (double x : w)
            total += x;
        double r = uniform() * total;
        for (size_t i = 0; i < w.size(); ++i) {
            if (r < w[i])
                return int(i);
            r -= w[i];
        }
        // Reached when rounding leaves a small remainder after the last weight, or when all
        // weights are 0. An empty vector would give -1, so callers must pass at least one weight.
        return int(w.size()) - 1;
    }

private:
    quint64 m_s;
};

// Gives each kind of row a stream of its own, so an additional draw in one table does not shift
// the random numbers of another. Stream numbers must stay distinct; 1 to 11 are in use below.
quint64 streamSeed(quint32 seed, int stream)
{
    Rng r((quint64(seed) << 20) ^ quint64(stream) * 0xD1B54A32D192ED03ull);
    return r.next();
}

// Entries are separated by spaces, so an entry cannot contain one, while commas inside an entry
// survive. Where a long text is split over several literals, each piece needs its trailing space,
// or the words on both sides would merge.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Items of a list joined by "," as long as the text stays within width.
QString joinWithin(Rng& rng, const QStringList& list, int count, int width)
{
    QStringList chosen;
    // Length of the joined text so far, commas included. With a width of 8, a word of 4 characters
    // and one of 3 just fit: 4 + 1 + 3.
    int len = 0;
    // Repeated words are skipped, so three tries per wanted word bound the loop even when the list
    // has fewer distinct words than count. The result may therefore hold fewer words than asked
    // for.
    for (int i = 0; i < count * 3 && chosen.size() < count && !list.isEmpty(); ++i) {
        const QString& w = rng.pick(list);
        if (chosen.contains(w))
            continue;
        const int add = w.size() + (chosen.isEmpty() ? 0 : 1);
        // Stops at the first word that does not fit instead of looking for a shorter one; words
        // are never cut.
        if (len + add > width)
            break;
        chosen << w;
        len += add;
    }
    return chosen.join(QLatin1Char(','));
}

// Cuts by UTF-16 units, which is one per character for the Chinese text used here.
QString fit(const QString& s, int width)
{
    return s.size() <= width ? s : s.left(width);
}

// Pads 7 to 07. Longer numbers come back unshortened.
QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Built-in vocabulary; everything a user picks from a list comes from the
// delivered option lists instead.
struct Vocabulary {
    // Drawn through skewed() in person(), so entries near the front turn up far more often; the
    // order of this list matters.
    QStringList surnames = words(
        "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 董 袁 "
        "潘 "
        "于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 付 方 白 邹 孟 熊 秦 邱 "
        "江 "
        "尹 薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 万 钱 严 覃 武 戴 莫 孔 向 汤");
    QStringList maleNames = words(
        "伟 强 磊 军 洋 勇 杰 涛 明 超 刚 平 辉 鹏 华 飞 鑫 波 斌 宇 浩 凯 健 俊 帆 帅 旭 宁 龙 林 阳 建 亮 成 峰 "
        "建国 志强 子轩 浩然 宇航 晨 博 文 建华 国强 海波 俊杰 天宇 家豪 志伟 振华");
    QStringList femaleNames = words(
        "芳 娜 敏 静 丽 艳 娟 霞 秀英 燕 玲 桂英 丹 萍 红 玉兰 婷 雪 琳 慧 莉 倩 颖 洁 欣 佳 怡 梦 雨 婷婷 思雨 "
        "欣怡 雅 琴 晶 秀兰 淑华 晓燕 春梅 雪梅 梓涵 诗涵");
    QStringList estateHeads = words(
        "锦华 望江 金沙 蓝光 龙湖 万科 保利 中海 华润 招商 绿地 融创 碧桂园 东方 天府 翡翠 南城 滨江 芳草 双林 紫荆 "
        "玉林 "
        "桐梓 锦绣 金色 阳光 香榭 丽都 世纪 新希望 置信 中铁 合能 麓山 万达 首创 雅居乐 复地 凯德 时代 金地 远洋 "
        "华侨城 长城 银河 东湖 西城 北城 南苑 锦城 蜀都 天悦 御府 春天 花语 枫丹 橡树 海棠 君悦 清水 沙河 府河 浣花");
    QStringList estateTails = words(
        "苑 花园 名居 小区 公寓 国际 城 府 华庭 雅居 新城 家园 广场 公馆 一品 名都 尚城 壹号 天地 水岸 翠园 半岛 "
        "中心 大厦");
    QStringList phases = words("一期 二期 三期 四期 五期");
    QStringList roads = words(
        "人民南路 人民北路 蜀都大道 天府大道 红星路 建设路 府青路 一环路 二环路 羊市街 玉林北路 桐梓林北路 科华北路 "
        "望江路 东大街 总府路 双林路 交子大道 剑南大道 益州大道 锦城大道 光华大道 清江路 金沙路 长顺街 星辉路 "
        "解放路 沙湾路 营门口路 抚琴路 青龙街 武侯祠大街 浆洗街 高升桥路 双楠路 龙腾路 万年场路 东风路 杉板桥路 "
        "驿都大道 新都大道 柳城大道 航空路 望丛路 犀浦大道 华阳大道 兴隆大道");
    QStringList roadSections = words("一段 二段 三段 四段");
    QStringList houseNotes = words(
        "南北通透 户型方正 小区中庭景观好 采光好 视野开阔 近地铁 满五唯一 带车位 拎包入住 业主诚心出售 急售 "
        "低于市场价 学区房 双气入户 安静不临街 中间楼层 电梯直达 带装修出售 可短租 租客在住 一线江景 "
        "主卧带飘窗 赠送面积大 物业管理好 周边配套成熟 交通便利 楼间距大 人车分流");
    QStringList areaNotes = words("产权面积 套内面积另计 含公摊 实测面积");
    QStringList otherAreas = words("赠送入户花园约6平方米 赠送阳台约8平方米 带地下储藏室约5平方米 带露台约20平方米");
    QStringList saleNotes = words(
        "满五年,可按揭 满两年,可按揭 不满两年,税费各付 全款优先 可按揭 税费买方承担 业主要求首付五成");
    QStringList rentNotes = words("押一付三,租期一年起 押一付一 半年起租 可长租 包物业费 可办居住证");
    QStringList linkNotes = words(
        "业主在外地,看房需提前一天预约 工作日晚上方便接电话 钥匙在物业,需登记 周末可看房 "
        "业主本人联系,勿通过中介群转发 微信联系 中午不接电话 需提前半天预约 租客在住,看房需预约");
    QStringList decorationNotes = words(
        "全屋定制衣柜,厨卫重新翻修 墙面重新粉刷 原始装修 全屋地暖 新风系统 中央空调 开发商精装交付 "
        "厨卫全新 实木家具全留 全屋吊顶,灯具齐全");
    QStringList liveCircums = words("近地铁 近学校 商场超市 近医院 近公园 安静 交通便利 菜市场 健身房");
    QStringList clientNotes = words(
        "首套房 改善型需求 需要学位 投资 公司租房 偏好中高楼层 要求电梯 不要一楼 预算可适当上浮 全款 "
        "需要车位 带老人同住 短期内入住");
    QStringList clientLinkNotes = words("晚上七点后方便联系 周末可以看房 微信联系 工作日白天联系 只接电话不要短信");
    // The marks in braces are replaced by fillTemplate(): {c} by a client's name, {e} and {p} by
    // the estate's name and place, {f} by an amount derived from the house's price.
    QStringList houseVisitTexts = words(
        "带{c}看房,客户对采光和户型满意,需与家人商量 业主同意议价至{f}万 回访业主,价格不变 "
        "确认房屋仍在出租中 实地复核房况并拍摄照片 {c}看房,觉得价格偏高 业主要求先了解客户贷款资质再约看房 "
        "已发送房源资料及税费测算给{c} 业主春节后才能配合看房 业主换房急售,可再让2万 陪同{c}看房,客户关注车位配比");
    // These texts must do without {f}, because visits() has no price for a client and passes 0.
    QStringList clientVisitTexts = words(
        "约周六复看{e},客户倾向中高楼层 看{e},对环境满意,等资金到位 推荐{e},客户下周看房 "
        "客户贷款预审通过,可安排看{e} 复看{e},准备谈价 客户等年终奖后再定 发送{p}片区房源清单 "
        "客户已在别处成交,停止跟进 看{e},要求业主更换家具");
    QStringList dealClientNotes = words(
        "首付五成,公积金组合贷 全款购房 商业贷款 在附近上班 一家三口 公司签约 学生合租");
    QStringList changeNotes = words("业主同意降价 客户看房后调整意向 业主要求调价 核实后更正 店长要求");
    // Three digits each; mobile() adds eight more to reach eleven.
    QStringList phonePrefixes = words(
        "130 131 132 133 134 135 136 137 138 139 150 151 152 153 155 156 157 158 159 166 176 177 178 180 181 182 "
        "183 186 187 188 189 191 198 199");
    // Six digits each. idCard() counts on that length when it computes the check digit over 17
    // characters.
    QStringList idRegions = words(
        "510104 510105 510106 510107 510108 510112 510113 510114 510115 510116 510117 510121");
};

// Places of Chengdu by district, for the delivered names; a place of a
// changed list goes to a district by its position.
const char* const kPlaceDistricts[][2] = {
    {"春熙路", "锦江区"},   {"盐市口", "锦江区"},   {"东大街", "锦江区"}, {"九眼桥", "锦江区"}, {"牛王庙", "锦江区"},
    {"宽窄巷子", "青羊区"}, {"人民公园", "青羊区"}, {"光华村", "青羊区"}, {"金沙", "青羊区"},   {"草堂", "青羊区"},
    {"荷花池", "金牛区"},   {"营门口", "金牛区"},   {"茶店子", "金牛区"}, {"沙湾", "金牛区"},   {"玉林", "武侯区"},
    {"桐梓林", "武侯区"},   {"红牌楼", "武侯区"},   {"棕北", "武侯区"},   {"双楠", "武侯区"},   {"驷马桥", "成华区"},
    {"建设路", "成华区"},   {"双桥子", "成华区"},   {"猛追湾", "成华区"}, {"杉板桥", "成华区"}, {"府青路", "成华区"},
    {"金融城", "高新区"},   {"大源", "高新区"},     {"中和", "高新区"},   {"新会展", "高新区"}, {"华阳", "天府新区"},
    {"麓湖", "天府新区"},   {"兴隆湖", "天府新区"}, {"龙泉", "龙泉驿区"}, {"十陵", "龙泉驿区"}, {"新都城区", "新都区"},
    {"大丰", "新都区"},     {"温江城区", "温江区"}, {"公平", "温江区"},   {"东升", "双流区"},   {"航空港", "双流区"},
    {"郫筒", "郫都区"},     {"犀浦", "郫都区"},
};

// Asking price per square metre (yuan) and the share of listings by district.
struct DistrictFacts {
    const char* name;
    double pricePerM2;
    // A relative weight, used when an estate draws its district.
    double share;
};
// Names are compared exactly with the entries of the district option list. A district that is not
// in this table gets the fallback values of districtPrice() and districtShare().
const DistrictFacts kDistricts[] = {
    {"锦江区", 23000, 10}, {"青羊区", 24000, 10}, {"金牛区", 17000, 10},  {"武侯区", 21000, 12},
    {"成华区", 17500, 11}, {"高新区", 30000, 13}, {"天府新区", 21000, 8}, {"龙泉驿区", 11000, 5},
    {"新都区", 11500, 5},  {"温江区", 13500, 5},  {"双流区", 14500, 6},   {"郫都区", 12000, 5},
};

// Property categories: share of estates, floors of the building, price factor.
struct TypeFacts {
    const char* name;
    // A relative weight for estates, and with a reduction for non-residential types also for the
    // types that clients look for.
    double share;
    // Both ends are included. Negative values stand for levels below ground.
    int floorsLo, floorsHi;
    // The value 0.0 doubles as the mark of a parking space: makeEstates() then gives the type no
    // weight, and houses() switches to its parking rules. An ordinary type therefore needs a
    // factor above 0.
    double priceFactor;
    const char* purpose;
    bool residential;
};
const TypeFacts kTypes[] = {
    {"多层住宅", 20, 5, 7, 0.85, "住宅", true},  {"小高层", 15, 8, 18, 1.0, "住宅", true},
    {"高层住宅", 35, 18, 40, 1.0, "住宅", true}, {"公寓", 10, 20, 45, 0.75, "商住两用", true},
    {"别墅", 3, 2, 4, 1.6, "住宅", true},        {"商铺", 7, 1, 3, 1.8, "商业", false},
    {"写字楼", 5, 15, 50, 0.9, "办公", false},   {"厂房", 1, 1, 4, 0.25, "工业", false},
    {"仓库", 1, 1, 2, 0.2, "仓储", false},       {"车位", 3, -3, -1, 0.0, "车位", false},
};

// Returns a pointer into the static table, or null for a type that a changed option list has
// introduced. Callers treat null as an ordinary type with neutral values.
const TypeFacts* typeFacts(const QString& name)
{
    for (const auto& t : kTypes)
        if (name == QString::fromUtf8(t.name))
            return &t;
    return nullptr;
}

// An unknown district gets a middling price, so prices stay positive with any district list.
double districtPrice(const QString& district)
{
    for (const auto& d : kDistricts)
        if (district == QString::fromUtf8(d.name))
            return d.pricePerM2;
    return 15000;
}

double districtShare(const QString& district)
{
    for (const auto& d : kDistricts)
        if (district == QString::fromUtf8(d.name))
            return d.share;
    return 5;
}

// The index is the position in the decoration option list, so the factors assume that the list
// runs from the plainest to the best finish. -1, meaning no list, and positions past the fifth
// give 1.0.
double decorationFactor(int index)
{
    static const double f[] = {0.93, 0.97, 1.0, 1.06, 1.15};
    return index >= 0 && index < 5 ? f[index] : 1.0;
}

// One insert statement with many rows, prepared once and bound by position.
class Inserter {
public:
    // The cap counts bound values, not rows: the 70 columns of the house table allow at most 30000
    // / 70 = 428 rows per statement. The outer maximum keeps at least one row per statement.
    Inserter(TDatabase& db, const QString& table, const QStringList& columns, int rowsPerStatement)
        : m_db(db), m_table(table), m_columns(columns), m_batch(std::max(1, rowsPerStatement))
    {
        // Stay under the bound-value limit of both engines.
        m_batch = std::max(1, std::min(m_batch, 30000 / int(columns.size())));
        m_buf.reserve(m_batch * columns.size());
    }
    // Values are bound by their running position, so a row must add exactly one value per column,
    // in the order of the column list. One value too many or too few would shift everything after
    // it.
    void add(const QVariant& v) { m_buf.append(v); }
    void endRow()
    {
        if (++m_rows == m_batch)
            flush();
    }
    // Must be called after the last row and before the commit. Rows still in the buffer are not
    // written by a destructor.
    void finish() { flush(); }

private:
    // Builds one group of question marks per row. flush() also calls it with a single row, to keep
    // the statement in an error message short.
    QString statement(int rows) const
    {
        QStringList names;
        for (const QString& c : m_columns)
            names << TRecordSet::SqlName(c);
        const QString one = QLatin1Char('(') +
                            QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        return QStringLiteral("insert into %1 (%2) values %3")
            .arg(m_table, names.join(QStringLiteral(", ")), QStringList(rows, one).join(QLatin1Char(',')));
    }
    // Keeps two prepared statements, one for full batches and one for the shorter rest. With 130
    // rows and a batch of 25, the full statement runs five times and the second one once, for 5
    // rows.
    QSqlQuery& query(int rows)
    {
        const bool full = rows == m_batch;
        auto& slot = full ? m_full : m_tail;
        // The rest statement is prepared anew only when its row count differs from the last one,
        // because the count is part of its text.
        if (!slot || (!full && m_tailRows != rows)) {
            const QString sql = statement(rows);
            slot = std::make_unique<QSqlQuery>(m_db.handle());
            if (!slot->prepare(SqlDialect::Rewrite(sql, m_db.engine())))
                throw DbError(slot->lastError().text(), sql.left(300));
            if (!full)
                m_tailRows = rows;
        }
        return *slot;
    }
    void flush()
    {
        // Nothing is pending when the table got no rows or when the last full batch ended exactly
        // with the last row.
        if (m_rows == 0)
            return;
        QSqlQuery& q = query(m_rows);
        // The buffer holds the rows one after another, so the running index equals the position of
        // the question mark.
        for (int i = 0; i < m_buf.size(); ++i)
            q.bindValue(i, m_buf[i]);
        if (!q.exec())
            throw DbError(q.lastError().text(), statement(1));
        m_buf.clear();
        m_rows = 0;
    }

    TDatabase& m_db;
    QString m_table;
    QStringList m_columns;
    int m_batch;
    int m_rows = 0;
    int m_tailRows = -1;
    QVariantList m_buf;
    std::unique_ptr<QSqlQuery> m_full, m_tail;
};

// Holds what the houses of one estate have in common, so that listings in the same estate agree on
// address, age and surroundings. Estates live in memory only; their values are copied into the
// house rows.
struct Estate {
    QString name, district, place, address, type, purpose, seatStyle;
    QString school, hospital, markets, traffics, outWall, rightProp, burgage;
    int buildYear = 2010, buildMonth = 6, floors = 18, shareArea = 15;
    // Price level of this estate relative to its district.
    double priceFactor = 1.0;
};

// What the later tables need to know of a written house. It lets them refer to real Ids and quote
// prices that match the stored row.
struct House {
    int id;
    int billDay;   // days before today
    quint8 kind;   // 0 sale, 1 rent, 2 both
    // Also 0 when the state list is empty, although the row itself then gets an empty state.
    quint8 state;  // index in the state list
    // Index into m_estates.
    int estate;
    // Sale price in units of 10000 yuan; 0 when the house is offered for rent only.
    double fund;
    // 0 when the house is offered for sale only. Some commercial listings quote it by area instead
    // of as a whole.
    double rent;
    // Index into m_operators.
    int broker;
};

// The counterpart of House for clients. It needs no price, since no later row quotes a client's
// budget.
struct Client {
    int id;
    int billDay;
    int broker;
    int estate;
};

// A dated row before its other values are drawn: owner and time, so that the
// rows can be numbered in the order they happened.
struct Dated {
    qint64 secs;  // seconds since the start of the history
    int owner;    // index into the owner list
    bool due;     // reminder due on the reference day
};

// Holds the state of one run. The reference lists are filled first and stay fixed afterwards, and
// the house and client records grow while their tables are written; later steps address all of
// them by index.
class Filler {
public:
    Filler(TDatabase& db, const BenchGenerator::Sizes& sizes, quint32 seed, const BenchGenerator::Options& options)
        : m_db(db), m_sizes(sizes), m_seed(seed), m_opt(options)
    {
        // Checked before anything is written, because the sizes are later used as vector lengths
        // and loop limits.
        for (int n : {sizes.houses, sizes.clients, sizes.houseVisits, sizes.clientVisits, sizes.deals,
                      sizes.houseChanges, sizes.clientChanges, sizes.houseWatches, sizes.clientWatches, sizes.events})
            if (n < 0)
                throw AgencyError(QStringLiteral("generator sizes must not be negative"));
        // With a fixed reference day the dates can be reproduced; without one they move along with
        // the calendar.
        m_today = options.today.isValid() ? options.today : QDate::currentDate();
        // Day 0 of the second counts in Dated, 1825 + 400 = 2225 days back. The spare 400 days
        // keep it well before the oldest listing.
        m_start = m_today.addDays(-kHistoryDays - 400);
        // Measured: the server gains most from fewer round trips; the file
        // engine's driver slows down with many bound values per statement.
        m_batch = options.rowsPerStatement > 0 ? options.rowsPerStatement
                                               : (db.engine() == Engine::PostgreSQL ? 100 : 25);
    }

    QList<BenchGenerator::TableFill> run()
    {
        // Without this option the tables and the reference data must exist already, and new rows
        // are numbered after the ones present.
        if (m_opt.createSchema)
            Schema::Create(m_db, true);
        // Must come before makeEstates(), which draws from the districts, places and types read
        // here.
        loadLists();
        makeEstates();
        const bool lite = m_db.engine() == Engine::SQLite;
        // A bench file needs no crash safety while it is filled; the
        // connection gets its setting back however the fill ends.
        struct SyncGuard {
            // Stays null until the setting has been changed, so on the other engine the destructor
            // does nothing.
            TDatabase* db = nullptr;
            int old = 2;
            // The destructor may run while another exception is on its way up; letting a second
            // one out would end the program, hence the catch.
            ~SyncGuard()
            {
                try {
                    if (db)
                        db->ExecuteDirect(QStringLiteral("pragma synchronous=%1").arg(old));
                } catch (const AgencyError&) {
                }
            }
        } guard;
        if (lite) {
            // The old value has to be read before the next line replaces it. SQLite refuses to
            // change this setting inside a transaction, so all this happens before table() opens
            // its first one.
            guard.old = VarToInt(m_db.SelectValue(QStringLiteral("pragma synchronous")));
            m_db.ExecuteDirect(QStringLiteral("pragma synchronous=off"));
            // A negative value is a size in KiB, here 256 MiB. The guard restores only the
            // synchronous setting, so the larger cache stays with the connection.
            m_db.ExecuteDirect(QStringLiteral("pragma cache_size=-262144"));
            guard.db = &m_db;
        }
        houses();
        clients();
        // The initials as the program's saves would have written them.
        InitialsColumns::FillMissing(m_db);
        // From here on the tables draw their owners from m_houses and m_clients, which the two
        // calls above have filled.
        visits(true);
        visits(false);
        deals();
        changes(true);
        changes(false);
        watches(true);
        watches(false);
        events();
        // The server's planner should see the new sizes at once.
        if (!lite)
            m_db.ExecuteDirect(QStringLiteral("analyze"));
        return m_out;
    }

private:
    // ---- reference data -------------------------------------------------
    QStringList list(int key) const { return m_lists.value(key); }

    void loadLists()
    {
        QSqlQuery q = m_db.Select(QStringLiteral("select [Key], List from options"));
        while (q.next()) {
            // The unparsed text is kept as well, because the code rules depend on empty lines; see
            // ruleOf().
            m_rawLists.insert(q.value(0).toInt(), q.value(1).toString());
            m_lists.insert(q.value(0).toInt(), OptionChoices(q.value(1).toString()));
        }
        // Ends the read, so that no open cursor stands in the way of the writes that follow.
        q.finish();
        QSqlQuery ops = m_db.Select(QStringLiteral("select LoginId from operator order by LoginId"));
        while (ops.next())
            if (ops.value(0).toString() != QLatin1String("sa"))
                m_operators << ops.value(0).toString();
        ops.finish();
        // The list holds every operator except sa, and sa itself when there is nobody else. It is
        // thus never empty, and indexes from operatorIndex() are valid.
        if (m_operators.isEmpty())
            m_operators << QStringLiteral("sa");
        // The fixed order makes the same draw pick the same shop in each run. The operators are
        // sorted for the same reason.
        QSqlQuery shops = m_db.Select(QStringLiteral("select Id from shops order by Id"));
        while (shops.next())
            m_shops << shops.value(0).toInt();
        shops.finish();
        if (m_shops.isEmpty())
            m_shops << 1;
        // The shop of a broker is one the broker may log in to.
        QSqlQuery rights = m_db.Select(QStringLiteral("select LoginId, ShopId from shopsright order by Id"));
        while (rights.next())
            m_brokerShops[rights.value(0).toString()] << rights.value(1).toInt();
        rights.finish();

        m_districts = list(0);
        // The modulo below and the weighted draw in makeEstates() both need at least one district.
        if (m_districts.isEmpty())
            m_districts << QStringLiteral("市区");
        const QStringList places = list(32);
        for (int i = 0; i < places.size(); ++i) {
            QString district;
            for (const auto& pd : kPlaceDistricts)
                if (places[i] == QString::fromUtf8(pd[0]))
                    district = QString::fromUtf8(pd[1]);
            // Catches places that are not in the table as well as districts that are not offered.
            // With three districts, the place at position 7 goes to position 7 % 3 = 1, the second
            // district.
            if (!m_districts.contains(district))
                district = m_districts[i % m_districts.size()];
            m_places[district] << places[i];
        }
        const QStringList cities = list(48);
        m_city = cities.isEmpty() ? QStringLiteral("成都") : cities.first();
        m_types = list(1);
        if (m_types.isEmpty())
            m_types << QStringLiteral("住宅");
        const QStringList units = list(30);
        m_rentUnit = units.isEmpty() ? QStringLiteral("元/月") : units.first();
        // Falls back to the general rent unit when no entry of the list mentions square metres.
        m_areaUnit = m_rentUnit;
        for (const QString& u : units)
            if (u.contains(QStringLiteral("平方米"))) {
                m_areaUnit = u;
                break;
            }
        // Parsed here, but the number of digits may still grow in widenRule() before the first
        // code is made.
        m_houseRule.Parse(ruleOf(CodeRules::House, QStringLiteral("FY")));
        m_clientRule.Parse(ruleOf(CodeRules::Client, QStringLiteral("KH")));
    }

    QString ruleOf(int key, const QString& prefix) const
    {
        // The raw text: an empty prefix is an empty first line.
        const QString rule = m_rawLists.value(key);
        // Trimming serves only the test for emptiness; a stored rule is returned untouched. The
        // default consists of the prefix on the first line and five digits on the second.
        return rule.trimmed().isEmpty() ? prefix + kCrLf + QStringLiteral("5") + kCrLf : rule;
    }

    // The stored rule when it holds the given number, else the rule with as
    // many digits as the number needs, written back for the program.
    void widenRule(TSN& rule, int key, int maxNumber)
    {
        // Codes carry the row's Id, so the largest Id of the run decides. With 250000 houses in an
        // empty table that is six digits, which widens a rule of five. A rule is never narrowed.
        const int needed = int(QString::number(maxNumber).size());
        if (needed <= rule.Digits)
            return;
        rule.Digits = needed;
        // Stored before the rows are written, so that codes created later in the program continue
        // at the same width.
        m_db.Execute(QStringLiteral("update options set List=:List where [Key]=:Key"),
                     {{QStringLiteral("List"), rule.RuleText()}, {QStringLiteral("Key"), key}});
    }

    // With prefix FY, five digits and no suffix, number 42 gives FY00042. A number longer than the
    // rule is not cut, only left without padding.
    static QString code(const TSN& rule, int number)
    {
        const QString c = rule.Prefix + QString::number(number).rightJustified(rule.Digits, QLatin1Char('0')) +
                          rule.Suffix;
        // Stops the run with a clear message before an overlong code reaches the database.
        if (c.size() > 20)
            throw AgencyError(QStringLiteral("编号\"%1\"超出20个字符").arg(c));
        return c;
    }

    void makeEstates()
    {
        Rng rng(streamSeed(m_seed, 1));
        const Vocabulary& v = m_v;
        // About 40 houses per estate, within limits: 1000 houses still get 40 estates, 100000 get
        // 2500, and 400000 get 5000 instead of 10000.
        const int count = std::clamp(m_sizes.houses / 40, 40, 5000);
        // Runs parallel to m_districts, so the drawn weight index is also the district index. The
        // type weights below work the same way.
        std::vector<double> dw;
        for (const QString& d : m_districts)
            dw.push_back(districtShare(d));
        std::vector<double> tw;
        for (const QString& t : m_types) {
            const TypeFacts* f = typeFacts(t);
            // Parking spaces are sold inside the residential estates.
            tw.push_back(f ? (f->priceFactor == 0.0 ? 0.0 : f->share) : 1.0);
        }
        QSet<QString> names;
        for (int i = 0; i < count; ++i) {
            Estate e;
            e.district = m_districts[rng.weighted(dw)];
            e.place = rng.pick(m_places.value(e.district));
            QString name;
            // The first four tries combine a head and a tail; later ones add a phase to make a
            // free name likelier. If all eight are taken, the last name is used although it occurs
            // twice.
            for (int attempt = 0; attempt < 8; ++attempt) {
                name = rng.pick(v.estateHeads) + rng.pick(v.estateTails);
                if (attempt >= 4)
                    name += rng.pick(v.phases);
                if (!names.contains(name))
                    break;
            }
            names.insert(name);
            // The set remembers the full name, while the rows get the version cut to 30
            // characters.
            e.name = fit(name, 30);
            e.address = rng.pick(v.roads) + (rng.chance(0.4) ? rng.pick(v.roadSections) : QString()) +
                        QString::number(rng.range(1, 400)) + QStringLiteral("号");
            e.type = m_types[rng.weighted(tw)];
            const TypeFacts* f = typeFacts(e.type);
            e.floors = f ? rng.range(f->floorsLo, f->floorsHi) : rng.range(2, 30);
            e.purpose = f ? QString::fromUtf8(f->purpose) : rng.pick(list(9));
            // The purpose that goes with the type is used only if the option list offers it, so
            // rows do not hold a value users could not pick.
            if (!list(9).contains(e.purpose))
                e.purpose = rng.pick(list(9));
            // Centred on 2008 with a spread of 8 years. The upper limit is last year, so every
            // building is finished before the reference day.
            e.buildYear = std::clamp(2008 + int(rng.normal() * 8), 1985, m_today.year() - 1);
            e.buildMonth = rng.range(1, 12);
            e.seatStyle = rng.chance(0.75) ? QStringLiteral("栋") : QStringLiteral("座");
            e.shareArea = e.floors > 10 ? rng.range(18, 28) : rng.range(8, 15);
            e.school = rng.pick(list(28));
            e.hospital = rng.pick(list(38));
            e.markets = joinWithin(rng, list(39), rng.range(1, 2), 30);
            e.traffics = joinWithin(rng, list(10), rng.range(1, 2), 30);
            e.outWall = rng.pick(list(26));
            const QStringList props = list(5);
            // Buildings from before 2000 get the second entry of the list in 60 percent of cases,
            // all others the first. The order of the option list therefore carries meaning.
            e.rightProp = props.isEmpty()
                              ? QString()
                              : (e.buildYear < 2000 && rng.chance(0.6) && props.size() > 1 ? props[1] : props[0]);
            const QStringList burg = list(40);
            e.burgage = burg.isEmpty() ? QString() : burg[e.rightProp == props.value(1) && burg.size() > 1 ? 1 : 0];
            // The exponential keeps the factor positive and makes ups and downs symmetrical in
            // ratio: one deviation is a factor of about 1.16 or 0.86.
            e.priceFactor = std::exp(rng.normal() * 0.15);
            m_estates.push_back(e);
        }
    }

    // The optional out parameter lets a caller keep other columns in line with the name. The
    // polite form is the surname with a title and draws no given name.
    QString person(Rng& rng, bool* male, bool politeForm) const
    {
        const bool m = rng.chance(0.5);
        if (male)
            *male = m;
        const QString surname = m_v.surnames[rng.skewed(int(m_v.surnames.size()))];
        if (politeForm)
            return surname + (m ? QStringLiteral("先生") : QStringLiteral("女士"));
        return surname + rng.pick(m ? m_v.maleNames : m_v.femaleNames);
    }

    QString mobile(Rng& rng) const
    {
        return rng.pick(m_v.phonePrefixes) +
               QString::number(rng.range(0, 99999999)).rightJustified(8, QLatin1Char('0'));
    }

    // Six digits of region, eight of birth date and three of sequence make 17, and the check
    // character completes the 18. The birth date must be valid, or the text would be too short for
    // the loop below.
    QString idCard(Rng& rng, QDate birth) const
    {
        QString s = rng.pick(m_v.idRegions) + birth.toString(QStringLiteral("yyyyMMdd")) +
                    QString::number(rng.range(0, 999)).rightJustified(3, QLatin1Char('0'));
        static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int i = 0; i < 17; ++i)
            sum += (s[i].unicode() - '0') * weights[i];
        // The remainder selects the check character by position: 0 gives 1, 1 gives 0 and 2 gives
        // X.
        return s + QString::fromLatin1("10X98765432").at(sum % 11);
    }

    // A milder bias than for surnames, so the first operators are busier but the others still get
    // work. With ten operators, a uniform value of 0.5 gives 0.5 to the power 1.3, about 0.41, and
    // so index 4.
    int operatorIndex(Rng& rng) const { return rng.skewed(int(m_operators.size()), 1.3); }

    int shopOf(Rng& rng, int broker) const
    {
        // A broker without entries in shopsright may be given any shop.
        const QList<int> own = m_brokerShops.value(m_operators[broker]);
        return own.isEmpty() ? m_shops[rng.range(0, int(m_shops.size()) - 1)] : own[rng.range(0, int(own.size()) - 1)];
    }

    // ---- dates ----------------------------------------------------------
    QDate dayBefore(int daysAgo) const { return m_today.addDays(-daysAgo); }
    // Builds the time from seconds since midnight: 30645 becomes 08:30:45. The value must lie
    // between 0 and 86399.
    static QString stamp(const QDate& d, int secondsOfDay)
    {
        return d.toString(kDateFormat) + QLatin1Char(' ') + twoDigits(secondsOfDay / 3600) + QLatin1Char(':') +
               twoDigits(secondsOfDay / 60 % 60) + QLatin1Char(':') + twoDigits(secondsOfDay % 60);
    }
    // Reverses secsOf(): the quotient is the day since m_start and the remainder the time of day.
    // It expects a value that is not negative.
    QString stampSecs(qint64 secs) const { return stamp(m_start.addDays(secs / 86400), int(secs % 86400)); }
    qint64 secsOf(int daysAgo, int secondsOfDay) const
    {
        return qint64(m_start.daysTo(dayBefore(daysAgo))) * 86400 + secondsOfDay;
    }
    // Listing days: more of them recently, as an agency grows; never today.
    std::vector<int> listingDays(Rng& rng, int n) const
    {
        std::vector<int> d(n);
        // The square root moves the dates towards the present. A uniform value of 0.25 gives 1 +
        // 0.5 * 1824 = 913 days ago, and half of all listings fall within the last 535 days or so.
        for (int& x : d)
            x = 1 + int((1.0 - std::sqrt(rng.uniform())) * (kHistoryDays - 1));
        std::sort(d.begin(), d.end(), std::greater<int>());  // oldest first: Ids follow time
        return d;
    }
    // A working-hours time of day in seconds.
    static int workTime(Rng& rng) { return rng.range(8 * 3600 + 1800, 20 * 3600 + 1800); }

    void report(const QString& table, qint64 done, qint64 total) const
    {
        if (m_opt.progress)
            m_opt.progress(table, done, total);
    }

    int firstId(const QString& table) const
    {
        // Read once before the rows are written and then counted up in memory, so nobody else may
        // add rows to the table during the fill.
        return VarToInt(m_db.SelectValue(QStringLiteral("select max(Id) from %1").arg(table))) + 1;
    }

    // The shared frame of all table fills. For each row number, body adds the values of one row to
    // the Inserter; first is merely passed on to the result and is 0 for tables filled without an
    // Id.
    template <typename Body>
    void table(const QString& name, const QStringList& columns, qint64 rows, qint64 first, Body body)
    {
        QElapsedTimer t;
        t.start();
        TTransaction tx(m_db);
        Inserter ins(m_db, name, columns, m_batch);
        for (qint64 i = 0; i < rows; ++i) {
            body(ins, i);
            ins.endRow();
            // Reports at intervals, because the callback would otherwise run for each row. The
            // last report comes after the commit.
            if ((i + 1) % 20000 == 0)
                report(name, i + 1, rows);
        }
        // Has to precede the commit, since the last incomplete batch is sent only here.
        ins.finish();
        tx.commit();
        report(name, rows, rows);
        // The elapsed time includes drawing the values and the commit, not just the inserts.
        m_out << BenchGenerator::TableFill{name, rows, first, t.elapsed()};
    }

    // ---- tables ---------------------------------------------------------
    void houses()
    {
        // All rows draw from this one stream in sequence. Adding, removing or moving a draw
        // changes every later value of the table for the same seed.
        Rng rng(streamSeed(m_seed, 2));
        const Vocabulary& v = m_v;
        const int first = firstId(QStringLiteral("house"));
        // Done before the first code is made, so that all rows share one width and events() can
        // rebuild the same codes later.
        widenRule(m_houseRule, CodeRules::House, first + m_sizes.houses - 1);
        const std::vector<int> days = listingDays(rng, m_sizes.houses);
        const QStringList states = list(41);
        const QStringList decorations = list(4);
        // The order must match the ins.add() calls at the end of the row function one for one, 70
        // of them.
        const QStringList columns = words(
            "Id IsRecycle ShopId Code City District Place Address HouseName Seat Floor FloorB FloorCount DoorNo "
            "HouseType "
            "Purpose Direction Decoration BuildYear BuildMonth Keys RightProp PropNo Burgage CanSettle ShareArea Note "
            "Room "
            "Hall Bath Balcony Stairs Door BuildArea AreaNote OtherArea MgrFund MgrFundUnit DealType Fund Price "
            "BasePrice "
            "RentFund RentFundUnit RentBasePrice DealNote Linkman LinkTel LinkNote Decorations DecorateYear "
            "DecorateMonth "
            "OutWall InnerWall FloorBoard WinDoor Utilities HomeWirings Furnitures CanSchool Hospitals Markets "
            "Traffics "
            "Billman BillTime State Broker Addor AddTime ComeFrom");
        const QString sale = QStringLiteral("出售"), rent = QStringLiteral("出租"), both = QStringLiteral("租售");
        m_houses.reserve(m_sizes.houses);
        table(QStringLiteral("house"), columns, m_sizes.houses, first, [&](Inserter& ins, qint64 i) {
            const int id = first + int(i);
            // Estates near the front of the list get somewhat more listings, so some are in
            // greater demand than others.
            const int estateNo = rng.skewed(int(m_estates.size()), 1.2);
            const Estate& e = m_estates[size_t(estateNo)];
            QString type = e.type;
            const TypeFacts* est = typeFacts(e.type);
            // Inside residential estates a few units are shops and parking spaces.
            if (est && est->residential && rng.chance(0.06)) {
                // The unit changes its type only if the option list knows the new one; otherwise
                // it remains an ordinary flat.
                const QString other = rng.chance(0.5) ? QStringLiteral("车位") : QStringLiteral("商铺");
                if (m_types.contains(other))
                    type = other;
            }
            const TypeFacts* tf = typeFacts(type);
            // A type without an entry in the table is treated as a home.
            const bool residential = !tf || tf->residential;
            const bool parking = tf && tf->priceFactor == 0.0;
            QString purpose = e.purpose;
            if (tf && type != e.type && list(9).contains(QString::fromUtf8(tf->purpose)))
                purpose = QString::fromUtf8(tf->purpose);
            // Parking spaces lie below ground, shops inside a residential estate on the ground
            // floor, and everything else between 1 and the top floor.
            int floor;
            if (parking)
                floor = rng.range(-3, -1);
            else if (type != e.type)
                floor = 1;
            else
                floor = rng.range(1, std::max(1, e.floors));
            // A second floor for a few homes that span two levels: floor 5 gives 6. 0 means there
            // is none, and homes on the top floor are left out because nothing lies above them.
            const int floorB = (!parking && residential && floor < e.floors && rng.chance(0.03)) ? floor + 1 : 0;
            int room = 0, hall = 0, bath = 0, balcony = 0;
            double area;
            if (residential) {
                room = 1 + rng.weighted({12, 33, 38, 12, 5});
                // Lower and upper area by number of rooms, indexed by room - 1. Three rooms give
                // 80 to 140 square metres.
                static const int lo[] = {30, 55, 80, 120, 160}, hi[] = {65, 95, 140, 200, 300};
                area = lo[room - 1] + rng.uniform() * (hi[room - 1] - lo[room - 1]);
                if (type == QStringLiteral("别墅"))
                    area = std::max(area, 180.0 + rng.uniform() * 120);
                hall = room <= 2 ? 1 : 2;
                bath = room <= 2 ? 1 : (room <= 4 ? 2 : 3);
                balcony = rng.range(0, room >= 3 ? 2 : 1);
            } else if (parking) {
                area = 30 + rng.uniform() * 10;
            } else {
                // The exponent favours small premises: a uniform value of 0.25 gives 0.125 * 270 +
                // 30, about 64 square metres.
                area = 30 + std::pow(rng.uniform(), 1.5) * 270;
                bath = rng.range(0, 2);
            }
            // One decimal place. Rounding comes first, so the limit holds for the stored value.
            area = std::min(300.0, std::round(area * 10) / 10);
            // The modulo folds the drawn index into a shorter list: index 4 with three entries
            // becomes 1. -1 stands for an empty list and must be tested before indexing.
            const int decoration = decorations.isEmpty()
                                       ? -1
                                       : (parking ? 0 : rng.weighted({12, 18, 30, 32, 8}) % int(decorations.size()));
            // Sale, rent or both; dealt and void listings.
            const int kind = parking ? (rng.chance(0.7) ? 0 : 1) : rng.weighted({60, 25, 15});
            // An index into the state list, not a text. deals() reads 1 as dealt, so the order of
            // the option list matters.
            const int state = states.isEmpty() ? -1 : rng.weighted({80, 15, 5}) % int(states.size());
            // Price per square metre as a product of independent factors. At 30000 in the
            // district, a building ten years old has an age factor of 0.92 and, with all others at
            // 1, costs 27600. The age factor stops falling at 0.6, after 50 years.
            const double unit = districtPrice(e.district) * e.priceFactor *
                                (tf ? (parking ? 1.0 : tf->priceFactor) : 1.0) *
                                std::clamp(1.0 - 0.008 * (m_today.year() - e.buildYear), 0.6, 1.0) *
                                decorationFactor(decoration) * std::exp(rng.normal() * 0.08);
            double fund = 0, price = 0, rentFund = 0;
            if (kind != 1) {
                // 100 square metres at 27600 yuan give 276, in units of 10000 yuan.
                fund = parking ? std::round(8 + rng.uniform() * 17) : std::round(area * unit / 10000.0);
                fund = std::max(fund, 1.0);
                // Calculated back from the rounded total, so that the total, the area and the unit
                // price of a row agree.
                price = std::trunc(fund * 10000.0 / area);
            }
            QString rentUnit;
            if (kind != 0) {
                // Half of the commercial listings quote the rent per square metre; there the area
                // must not enter the amount.
                if (!residential && !parking && rng.chance(0.5)) {
                    rentUnit = m_areaUnit;
                    rentFund = std::round(unit / 400.0);
                } else {
                    rentUnit = m_rentUnit;
                    // Monthly rent for the whole unit, rounded to hundreds and at least 500: 100 *
                    // 27600 / 500 = 5520 becomes 5500. Parking spaces cost 300 to 700.
                    rentFund = parking ? 300 + 50 * rng.range(0, 8)
                                       : std::max(500.0, std::round(area * unit / 500.0 / 100) * 100);
                }
            }
            const int broker = operatorIndex(rng);
            const QDate bill = dayBefore(days[size_t(i)]);
            // Appended in row order, so that the position in m_houses follows the Id. The listing
            // day is kept in days before the reference day, which makes later dates simple to
            // derive.
            m_houses.push_back(
                House{id, days[size_t(i)], quint8(kind), quint8(std::max(0, state)), estateNo, fund, rentFund, broker});
            const QString& brokerName = m_operators[broker];
            // 0 for an undecorated unit, which also leaves the month at 0 below. Otherwise up to
            // eight years after construction, but not in the future.
            const int decorateYear = decoration <= 0 ? 0 : std::min(m_today.year(), e.buildYear + rng.range(0, 8));
            // The form follows the type: B2-117 for a parking space two levels down, a plain house
            // number for a villa, building entrance, floor and door for a flat, and just floor and
            // door for the rest.
            QString doorNo;
            if (parking)
                doorNo = QStringLiteral("B%1-%2").arg(-floor).arg(rng.range(1, 400));
            else if (type == QStringLiteral("别墅"))
                doorNo = QStringLiteral("%1号").arg(rng.range(1, 120));
            else if (type == e.type && residential && type != QStringLiteral("公寓"))
                doorNo = QStringLiteral("%1单元%2%3").arg(rng.range(1, 4)).arg(floor).arg(twoDigits(rng.range(1, 4)));
            else
                doorNo = QStringLiteral("%1%2").arg(floor).arg(twoDigits(rng.range(1, 20)));
            const QString seat = e.seatStyle == QStringLiteral("座")
                                     ? QString(QChar('A' + rng.range(0, 5))) + e.seatStyle
                                     : QString::number(rng.range(1, 30)) + e.seatStyle;

            ins.add(id);
            ins.add(rng.chance(0.01) ? 1 : 0);
            ins.add(shopOf(rng, broker));
            ins.add(code(m_houseRule, id));
            ins.add(m_city);
            ins.add(e.district);
            ins.add(e.place);
            ins.add(e.address);
            ins.add(e.name);
            ins.add(seat);
            ins.add(floor);
            ins.add(floorB);
            ins.add(e.floors);
            ins.add(doorNo);
            ins.add(type);
            ins.add(purpose);
            ins.add(rng.pick(list(3)));
            ins.add(decoration < 0 ? QString() : decorations[decoration]);
            ins.add(e.buildYear);
            ins.add(e.buildMonth);
            ins.add(rng.chance(0.3) ? QStringLiteral("有") : QStringLiteral("无"));
            ins.add(e.rightProp);
            ins.add(QStringLiteral("成房权证监证字第%1号").arg(rng.range(1000000, 9999999)));
            ins.add(e.burgage);
            ins.add(residential && rng.chance(0.9) ? QStringLiteral("能") : QStringLiteral("不能"));
            ins.add(e.shareArea);
            ins.add(joinWithin(rng, v.houseNotes, rng.range(1, 4), 250));
            ins.add(room);
            ins.add(hall);
            ins.add(bath);
            ins.add(balcony);
            // Buildings above ten floors get two stairs or lifts and two, four or six doors per
            // floor; lower ones get one and two. Both columns are filled as text.
            ins.add(QString::number(e.floors > 10 ? 2 : 1));
            ins.add(QString::number(e.floors > 10 ? 2 * rng.range(1, 3) : 2));
            ins.add(area);
            ins.add(rng.pick(v.areaNotes));
            ins.add(rng.chance(0.2) ? rng.pick(v.otherAreas) : QString());
            ins.add(std::round((0.5 + rng.uniform() * 3.5) * 10) / 10);
            ins.add(m_areaUnit);
            ins.add(kind == 0 ? sale : (kind == 1 ? rent : both));
            ins.add(fund);
            ins.add(price);
            // The lowest acceptable price, 3 percent below the asking price and rounded down: 276
            // gives 267.
            ins.add(kind != 1 ? QStringLiteral("%1万").arg(std::floor(fund * 0.97)) : QString());
            ins.add(rentFund);
            ins.add(rentUnit);
            ins.add(kind != 0 ? QStringLiteral("%1元").arg(std::floor(rentFund * 0.95)) : QString());
            ins.add(kind == 0 ? rng.pick(v.saleNotes)
                              : (kind == 1 ? rng.pick(v.rentNotes) : QStringLiteral("可租可售,租金可议")));
            ins.add(person(rng, nullptr, rng.chance(0.6)));
            ins.add(rng.chance(0.15)
                        ? mobile(rng) + QStringLiteral(",028-8%1").arg(rng.range(0, 9999999), 7, 10, QLatin1Char('0'))
                        : mobile(rng));
            ins.add(rng.pick(v.linkNotes));
            // Index 0 counts as undecorated, as does a missing list. The decoration date, wiring
            // and furniture columns below follow the same test, so a bare unit does not claim any
            // of them.
            ins.add(decoration <= 0 ? QString() : rng.pick(v.decorationNotes));
            ins.add(decorateYear);
            ins.add(decorateYear ? rng.range(1, 12) : 0);
            ins.add(e.outWall);
            ins.add(rng.pick(list(34)));
            ins.add(rng.pick(list(27)));
            ins.add(rng.pick(list(35)));
            ins.add(joinWithin(rng, list(36), rng.range(2, 5), 50));
            ins.add(decoration <= 0 ? QString() : joinWithin(rng, list(7), rng.range(1, 4), 50));
            ins.add(decoration <= 0 || kind == 0 ? QString() : joinWithin(rng, list(37), rng.range(1, 5), 50));
            ins.add(e.school);
            ins.add(e.hospital);
            ins.add(e.markets);
            ins.add(e.traffics);
            ins.add(brokerName);
            // The billing date is stored with midnight as its time, while AddTime below falls on
            // the same day within working hours.
            ins.add(stamp(bill, 0));
            ins.add(state < 0 ? QString() : states[state]);
            ins.add(brokerName);
            ins.add(rng.chance(0.8) ? brokerName : m_operators[operatorIndex(rng)]);
            ins.add(stamp(bill, workTime(rng)));
            ins.add(rng.pick(list(33)));
        });
    }

    void clients()
    {
        Rng rng(streamSeed(m_seed, 3));
        const Vocabulary& v = m_v;
        const int first = firstId(QStringLiteral("client"));
        widenRule(m_clientRule, CodeRules::Client, first + m_sizes.clients - 1);
        const std::vector<int> days = listingDays(rng, m_sizes.clients);
        const QStringList states = list(43);
        const QStringList columns = words(
            "Id IsRecycle ShopId Code Linkman LinkTel Sex IdCode LinkNote Address Industry DealType Room1 Room2 Area1 "
            "Area2 "
            "Fund1 Fund2 HouseName Place City District HouseType Purpose Direction Decoration RoomCircum LiveCircum "
            "Note "
            "Addor AddTime State ComeFrom Billman BillTime Broker");
        // Clients mostly look for homes, in the proportions on offer.
        QStringList wantedTypes;
        std::vector<double> wantedWeights;
        for (const QString& t : m_types) {
            const TypeFacts* f = typeFacts(t);
            wantedTypes << t;
            // Types that are not homes count a quarter here: shops with a share of 7 weigh 1.75.
            wantedWeights.push_back(!f ? 1.0 : (f->residential ? f->share : f->share / 4));
        }
        m_clients.reserve(m_sizes.clients);
        table(QStringLiteral("client"), columns, m_sizes.clients, first, [&](Inserter& ins, qint64 i) {
            const int id = first + int(i);
            const bool rent = rng.chance(0.4);
            const QString wantedType = wantedTypes[rng.weighted(wantedWeights)];
            const TypeFacts* wf = typeFacts(wantedType);
            const QString wantedPurpose = wf ? QString::fromUtf8(wf->purpose) : QString();
            const int estateNo = rng.skewed(int(m_estates.size()), 1.2);
            const Estate& e = m_estates[size_t(estateNo)];
            const int room = 1 + rng.weighted({14, 36, 36, 10, 4});
            static const int areaLo[] = {30, 50, 75, 110, 150};
            // Three rooms start at 75, 85 or 95 square metres. Villas have a range of their own
            // that does not depend on the rooms.
            const int area1 = wantedType == QStringLiteral("别墅") ? 10 * rng.range(18, 26)
                                                                   : areaLo[room - 1] + 10 * rng.range(0, 2);
            const int area2 = area1 + 10 * rng.range(2, 4);
            // Uses the price level of the district, not of the estate, as a client's budget is not
            // tied to one building.
            const double unit = districtPrice(e.district) * std::exp(rng.normal() * 0.15);
            const double mid = (area1 + area2) / 2.0;
            double fund1, fund2;
            if (rent) {
                // Budgets surround the going rent: 100 square metres at 20000 give 4000, so the
                // range is 3200 to 4600. The minimum distance of 300 keeps the upper limit above
                // the lower one after rounding.
                const double r = mid * unit / 500.0;
                fund1 = std::max(500.0, std::round(r * 0.8 / 100) * 100);
                fund2 = std::max(fund1 + 300, std::round(r * 1.15 / 100) * 100);
            } else {
                // In yuan, unlike the sale price of a house, which is in units of 10000. A
                // midpoint of 2000000 gives 1600000 to 2200000 in steps of 50000.
                const double b = mid * unit;
                fund1 = std::max(200000.0, std::round(b * 0.8 / 50000) * 50000);
                fund2 = std::max(fund1 + 100000, std::round(b * 1.1 / 50000) * 50000);
            }
            // Set by person(), so that the sex column agrees with the title or given name.
            bool male = true;
            const QString name = person(rng, &male, rng.chance(0.5));
            const int broker = operatorIndex(rng);
            const QString& brokerName = m_operators[broker];
            const QDate bill = dayBefore(days[size_t(i)]);
            // The estate is remembered even when the row leaves its name and place empty; visits
            // and changes of this client refer to it.
            m_clients.push_back(Client{id, days[size_t(i)], broker, estateNo});
            const int state = states.isEmpty() ? -1 : rng.weighted({80, 12, 8}) % int(states.size());
            const QDate birth = QDate(1955, 1, 1).addDays(rng.range(0, 45 * 365));

            ins.add(id);
            ins.add(rng.chance(0.01) ? 1 : 0);
            ins.add(shopOf(rng, broker));
            ins.add(code(m_clientRule, id));
            ins.add(name);
            ins.add(mobile(rng));
            ins.add(male ? QStringLiteral("男") : QStringLiteral("女"));
            ins.add(rng.chance(0.3) ? idCard(rng, birth) : QString());
            ins.add(rng.pick(v.clientLinkNotes));
            ins.add(m_city + QStringLiteral("市") + rng.pick(m_districts) + rng.pick(v.roads) +
                    (rng.chance(0.5) ? rng.pick(v.roadSections) : QString()));
            ins.add(rng.pick(list(46)));
            ins.add(rent ? QStringLiteral("求租") : QStringLiteral("求购"));
            ins.add(room);
            // The upper room limit equals the lower one or is one more, so the range is never
            // reversed.
            ins.add(room + (rng.chance(0.6) ? 1 : 0));
            ins.add(double(area1));
            ins.add(double(area2));
            ins.add(fund1);
            ins.add(fund2);
            ins.add(rng.chance(0.25) ? e.name : QString());
            ins.add(rng.chance(0.6) ? e.place : QString());
            ins.add(m_city);
            ins.add(fit(e.district, 20));
            ins.add(wantedType);
            ins.add(list(9).contains(wantedPurpose) ? wantedPurpose : rng.pick(list(9)));
            ins.add(rng.chance(0.5) ? rng.pick(list(3)) : QString());
            ins.add(rng.chance(0.5) ? rng.pick(list(4)) : QString());
            ins.add(joinWithin(rng, list(36), rng.range(1, 4), 100));
            ins.add(joinWithin(rng, v.liveCircums, rng.range(1, 3), 100));
            ins.add(joinWithin(rng, v.clientNotes, rng.range(1, 3), 200));
            ins.add(rng.chance(0.8) ? brokerName : m_operators[operatorIndex(rng)]);
            ins.add(stamp(bill, workTime(rng)));
            ins.add(state < 0 ? QString() : states[state]);
            ins.add(rng.pick(list(33)));
            ins.add(brokerName);
            ins.add(stamp(bill, 0));
            ins.add(brokerName);
        });
    }

    // Owners and times of n dated rows after their owner's listing day; a
    // share of them is made due on the reference day.
    std::vector<Dated> dated(Rng& rng, int n, const std::vector<int>& ownerDays, double dueShare) const
    {
        std::vector<Dated> out(size_t(std::max(0, n)));
        // Without an owner there is nothing to point to, so no rows are made, whatever n says.
        if (ownerDays.empty())
            return {};
        for (Dated& d : out) {
            d.owner = rng.range(0, int(ownerDays.size()) - 1);
            // The event must fall between the listing day and yesterday. For a listing 101 days
            // old, a uniform value of 0.5 gives 101 - 0.25 * 100 = 76 days ago, 25 days after the
            // listing. Due rows lie within the last week but not before the listing.
            const int listed = ownerDays[size_t(d.owner)];
            d.due = rng.chance(dueShare);
            // Most follow-ups come soon after the listing.
            const int daysAgo = d.due ? std::min(listed, rng.range(1, 7))
                                      : listed - int(std::pow(rng.uniform(), 2.0) * (listed - 1));
            d.secs = secsOf(std::max(1, daysAgo), workTime(rng));
        }
        // Numbering follows this order, so Ids grow with time. The owner breaks ties, because
        // std::sort does not keep equal elements in their original order.
        std::sort(out.begin(), out.end(), [](const Dated& a, const Dated& b) {
            return a.secs != b.secs ? a.secs < b.secs : a.owner < b.owner;
        });
        return out;
    }

    // Reminder date and days: due ones end within days ahead, others follow
    // the event by up to a month and mostly lie in the past.
    void hint(Rng& rng, Inserter& ins, const Dated& d, int maxAhead)
    {
        // Adds exactly two values on every path. The caller must therefore have HintDate and
        // HintDays next to each other in its column list.
        const QDate day = m_start.addDays(d.secs / 86400);
        if (d.due) {
            const int ahead = rng.range(1, 5);
            ins.add(stamp(m_today.addDays(ahead), 0));
            // The days of notice are never fewer than the days left, which makes the reminder due
            // at once: a date 3 days ahead with 5 days of notice has been due for 2 days.
            ins.add(ahead + rng.range(0, 5));
        } else if (rng.chance(0.35)) {
            // No reminder date. The number of days is still added, to keep the columns in step.
            ins.add(QVariant());
            ins.add(3);
        } else {
            ins.add(stamp(day.addDays(rng.range(1, maxAhead)), 0));
            static const int days[] = {1, 2, 3, 5, 7, 10};
            ins.add(days[rng.range(0, 5)]);
        }
    }

    QString fillTemplate(QString text, Rng& rng, const Estate& e, double fund)
    {
        // The name is drawn even if the text has no place for it, so the number of draws does not
        // depend on the text.
        text.replace(QStringLiteral("{c}"), person(rng, nullptr, true));
        text.replace(QStringLiteral("{e}"), e.name);
        text.replace(QStringLiteral("{p}"), e.place);
        // An offer 4 percent below the asking price, rounded down and at least 1: 276 gives 264.
        text.replace(QStringLiteral("{f}"), QString::number(std::max(1.0, std::floor(fund * 0.96))));
        return text;
    }

    void visits(bool ofHouses)
    {
        Rng rng(streamSeed(m_seed, ofHouses ? 4 : 5));
        const QString name = ofHouses ? QStringLiteral("housevisits") : QStringLiteral("clientvisits");
        const int n = ofHouses ? m_sizes.houseVisits : m_sizes.clientVisits;
        // Built in the same order as the records, so that Dated::owner is an index into both this
        // vector and m_houses or m_clients.
        std::vector<int> ownerDays;
        if (ofHouses)
            for (const House& h : m_houses)
                ownerDays.push_back(h.billDay);
        else
            for (const Client& c : m_clients)
                ownerDays.push_back(c.billDay);
        // About 1.5 percent of the visits get a reminder that is due on the reference day.
        const std::vector<Dated> rows = dated(rng, ownerDays.empty() ? 0 : n, ownerDays, 0.015);
        const int first = firstId(name);
        const QStringList columns = {
            QStringLiteral("Id"),       ofHouses ? QStringLiteral("HouseId") : QStringLiteral("ClientId"),
            QStringLiteral("VizDate"),  QStringLiteral("VizType"),
            QStringLiteral("Handman"),  QStringLiteral("Details"),
            QStringLiteral("HintDate"), QStringLiteral("HintDays"),
            QStringLiteral("Billman")};
        static const char* const types[] = {"上门", "电话", "电子邮件"};
        table(name, columns, qint64(rows.size()), first, [&](Inserter& ins, qint64 i) {
            const Dated& d = rows[size_t(i)];
            int ownerId, broker, estate;
            double fund = 0;
            if (ofHouses) {
                const House& h = m_houses[size_t(d.owner)];
                ownerId = h.id, broker = h.broker, estate = h.estate, fund = h.fund;
            } else {
                const Client& c = m_clients[size_t(d.owner)];
                ownerId = c.id, broker = c.broker, estate = c.estate;
            }
            // Mostly the owner's broker, now and then a colleague. The same name goes into
            // Billman.
            const QString handman = m_operators[rng.chance(0.7) ? broker : operatorIndex(rng)];
            ins.add(first + int(i));
            ins.add(ownerId);
            ins.add(stampSecs(d.secs));
            ins.add(QString::fromUtf8(types[rng.weighted({45, 45, 10})]));
            ins.add(handman);
            ins.add(fillTemplate(rng.pick(ofHouses ? m_v.houseVisitTexts : m_v.clientVisitTexts), rng,
                                 m_estates[size_t(estate)], fund));
            hint(rng, ins, d, 30);
            ins.add(handman);
        });
    }

    void deals()
    {
        Rng rng(streamSeed(m_seed, 6));
        const int first = firstId(QStringLiteral("deals"));
        // Deals belong mostly to the dealt houses.
        std::vector<int> dealt, days;
        // Collects the positions of the dealt houses in m_houses, not their Ids, because
        // Dated::owner is a position too.
        for (size_t i = 0; i < m_houses.size(); ++i) {
            days.push_back(m_houses[i].billDay);
            if (m_houses[i].state == 1)
                dealt.push_back(int(i));
        }
        std::vector<Dated> rows = dated(rng, m_houses.empty() ? 0 : m_sizes.deals, days, 0.01);
        for (Dated& d : rows)
            if (!dealt.empty() && rng.chance(0.7)) {
                const int h = dealt[size_t(rng.range(0, int(dealt.size()) - 1))];
                // A larger billDay means an earlier listing. A row whose owner was listed 200 days
                // ago may move to a house listed 350 days ago, but not to one listed 90 days ago,
                // since the deal might then precede the listing.
                if (m_houses[size_t(h)].billDay >= m_houses[size_t(d.owner)].billDay)
                    d.owner = h;  // keeps the deal after the listing
            }
        const QStringList columns = words(
            "Id HouseId DealType ClientName ClientTel ClientNote SignDate Content HintDate HintDays Handman Billman");
        table(QStringLiteral("deals"), columns, qint64(rows.size()), first, [&](Inserter& ins, qint64 i) {
            const Dated& d = rows[size_t(i)];
            const House& h = m_houses[size_t(d.owner)];
            // A house offered both ways becomes a lease in half of the cases; the reminder period
            // and the text below depend on this choice.
            const bool lease = h.kind == 1 || (h.kind == 2 && rng.chance(0.5));
            const QDate sign = m_start.addDays(d.secs / 86400);
            const QString handman = m_operators[rng.chance(0.8) ? h.broker : operatorIndex(rng)];
            QString content;
            if (lease)
                content = QStringLiteral("月租%1元,押一付三,租期一年").arg(h.rent > 0 ? h.rent : 2000) + kCrLf +
                          QStringLiteral("到期前一个月联系续租");
            else
                content =
                    QStringLiteral("成交价%1万,中介费按成交价1.5%收取").arg(std::max(1.0, std::floor(h.fund * 0.97))) +
                    kCrLf + sign.addDays(45).toString(QStringLiteral("yyyy年M月")) + QStringLiteral("底前办理过户");
            ins.add(first + int(i));
            ins.add(h.id);
            ins.add(lease ? QStringLiteral("租赁") : QStringLiteral("置换"));
            ins.add(person(rng, nullptr, rng.chance(0.5)));
            ins.add(mobile(rng));
            ins.add(rng.pick(m_v.dealClientNotes));
            ins.add(stampSecs(d.secs));
            ins.add(content);
            // A due row must go through hint(), or its reminder would be lost. One in five of the
            // others gets no date and a fixed number of days.
            if (d.due || !rng.chance(0.2)) {
                // Leases are followed up within a year, sales within 90 days.
                hint(rng, ins, d, lease ? 365 : 90);
            } else {
                ins.add(QVariant());
                ins.add(10);
            }
            ins.add(handman);
            ins.add(handman);
        });
    }

    // Gives one line such as 租价: "5700" → "5500". The line end is included, so several changes can
    // simply be appended.
    QString quoteChange(const QString& label, const QString& from, const QString& to) const
    {
        return label + QStringLiteral(": \"") + from + QStringLiteral("\" → \"") + to + QStringLiteral("\"") + kCrLf;
    }

    void changes(bool ofHouses)
    {
        Rng rng(streamSeed(m_seed, ofHouses ? 7 : 8));
        const QString name = ofHouses ? QStringLiteral("housechanges") : QStringLiteral("clientchanges");
        const int n = ofHouses ? m_sizes.houseChanges : m_sizes.clientChanges;
        std::vector<int> ownerDays;
        if (ofHouses)
            for (const House& h : m_houses)
                ownerDays.push_back(h.billDay);
        else
            for (const Client& c : m_clients)
                ownerDays.push_back(c.billDay);
        // With a due share of 0 the rows are ordinary past events; this table has no reminder
        // columns.
        const std::vector<Dated> rows = dated(rng, ownerDays.empty() ? 0 : n, ownerDays, 0.0);
        const int first = firstId(name);
        const QStringList columns = {QStringLiteral("Id"),
                                     ofHouses ? QStringLiteral("HouseId") : QStringLiteral("ClientId"),
                                     QStringLiteral("Changer"),
                                     QStringLiteral("ChangeTime"),
                                     QStringLiteral("ChangeDetails"),
                                     QStringLiteral("Notes")};
        const QStringList states = list(ofHouses ? 41 : 43);
        table(name, columns, qint64(rows.size()), first, [&](Inserter& ins, qint64 i) {
            const Dated& d = rows[size_t(i)];
            QString details;
            int ownerId, broker;
            if (ofHouses) {
                const House& h = m_houses[size_t(d.owner)];
                ownerId = h.id, broker = h.broker;
                // One to three different fields, each changed once.
                const int lines = rng.range(1, 3);
                int done = 0;
                for (int l = 0; l < lines; ++l) {
                    const int kind = rng.range(0, 4);
                    if (done & (1 << kind))
                        continue;
                    done |= 1 << kind;
                    switch (kind) {
                    case 0:
                        if (h.fund > 0) {
                            // The old price is 2 to 10 percent higher and the new one is the
                            // stored price, so the record leads to what the house row shows: 276
                            // times 1.05 gives an old price of 290.
                            const double old = std::round(h.fund * (1.02 + rng.uniform() * 0.08));
                            details += quoteChange(QStringLiteral("售价(万元)"), QString::number(old),
                                                   QString::number(h.fund));
                            break;
                        }
                        // A house that is only for rent has no sale price to change; falling
                        // through still gives the record a line. The rent case passes on to the
                        // state in the same way.
                        [[fallthrough]];
                    case 1:
                        if (h.rent > 0) {
                            details += quoteChange(QStringLiteral("租价"),
                                                   QString::number(h.rent + 100 * rng.range(1, 5)),
                                                   QString::number(h.rent));
                            break;
                        }
                        [[fallthrough]];
                    case 2:
                        // An open listing was void before, a closed one open.
                        details += quoteChange(QStringLiteral("状态"), states.value(h.state == 0 ? 2 : 0),
                                               states.value(h.state));
                        break;
                    case 3:
                        details += quoteChange(QStringLiteral("经纪人"), m_operators[operatorIndex(rng)],
                                               m_operators[broker]);
                        break;
                    default:
                        details += quoteChange(QStringLiteral("钥匙"), QStringLiteral("无"), QStringLiteral("有"));
                    }
                }
            } else {
                const Client& c = m_clients[size_t(d.owner)];
                ownerId = c.id, broker = c.broker;
                const Estate& e = m_estates[size_t(c.estate)];
                switch (rng.range(0, 3)) {
                case 0:
                    details = quoteChange(QStringLiteral("地段"), rng.pick(list(32)), e.place);
                    break;
                case 1:
                    details = quoteChange(QStringLiteral("朝向"), rng.pick(list(3)), rng.pick(list(3)));
                    break;
                case 2:
                    details = quoteChange(QStringLiteral("状态"), states.value(0), states.value(1));
                    break;
                default:
                    details = quoteChange(QStringLiteral("经纪人"), m_operators[operatorIndex(rng)],
                                          m_operators[broker]);
                }
            }
            ins.add(first + int(i));
            ins.add(ownerId);
            ins.add(m_operators[rng.chance(0.7) ? broker : operatorIndex(rng)]);
            ins.add(stampSecs(d.secs));
            ins.add(details);
            ins.add(rng.chance(0.3) ? rng.pick(m_v.changeNotes) : QString());
        });
    }

    void watches(bool ofHouses)
    {
        Rng rng(streamSeed(m_seed, ofHouses ? 9 : 10));
        const QString name = ofHouses ? QStringLiteral("houseattention") : QStringLiteral("clientattention");
        const int owners = int(ofHouses ? m_houses.size() : m_clients.size());
        // No owners means no rows, because the row function indexes into the owner list.
        const int n = owners == 0 ? 0 : (ofHouses ? m_sizes.houseWatches : m_sizes.clientWatches);
        const QStringList columns = {QStringLiteral("LoginId"),
                                     ofHouses ? QStringLiteral("HouseId") : QStringLiteral("ClientId")};
        // These rows are written without an Id of their own, hence 0 as the first one.
        table(name, columns, n, 0, [&](Inserter& ins, qint64) {
            const int k = rng.range(0, owners - 1);
            ins.add(m_operators[operatorIndex(rng)]);
            ins.add(ofHouses ? m_houses[size_t(k)].id : m_clients[size_t(k)].id);
        });
    }

    // The operation log as staff leave it: a working day opens and closes
    // with a login and a logout, between them contacts looked up and
    // records changed, in time order (the key follows time).
    void events()
    {
        Rng rng(streamSeed(m_seed, 11));
        const int n = m_sizes.events;
        if (n <= 0)
            return;
        std::vector<qint64> secs(size_t(std::max(0, n)));
        // Covers the whole time since m_start, 2225 days, and so reaches back further than the
        // listings.
        const qint64 span = qint64(m_start.daysTo(m_today)) * 86400;
        for (qint64& t : secs) {
            // The same leaning towards recent days as in listingDays(). The - 1 in the next line
            // makes yesterday the latest possible day.
            const qint64 day = span <= 0 ? 0 : qint64((1.0 - std::sqrt(rng.uniform())) * double(span / 86400));
            t = (span / 86400 - 1 - day) * 86400 + workTime(rng);
        }
        // Sorted before writing, because the rows are inserted in this order and carry no number
        // of their own.
        std::sort(secs.begin(), secs.end());
        const QStringList columns = {QStringLiteral("LoginId"),      QStringLiteral("EventTime"),
                                     QStringLiteral("EventItem"),    QStringLiteral("EventResult"),
                                     QStringLiteral("Description"),  QStringLiteral("ReferHouseId"),
                                     QStringLiteral("ReferClientId")};
        table(QStringLiteral("events"), columns, qint64(secs.size()), 0, [&](Inserter& ins, qint64 i) {
            const QString who = m_operators[operatorIndex(rng)];
            // A percentage that the branches below divide up. From 40 on, 20 parts are house
            // contacts, 10 house addresses, 15 client contacts, 10 house changes and 5 client
            // changes. The kind is drawn for each row on its own.
            const int kind = rng.range(0, 99);
            QString item, result, details;
            int houseId = 0, clientId = 0;
            if (kind < 22 || (kind < 40 && (m_houses.empty() || m_clients.empty()))) {
                item = EventCatalogue::Login;
                result = EventCatalogue::LoginResult(rng.chance(0.98));
            } else if (kind < 40) {
                item = EventCatalogue::Logout;
                // The logout text needs the start of the session as well; it is placed 10 minutes
                // to 10 hours before the logout time.
                const QDateTime out(m_start.addDays(secs[size_t(i)] / 86400),
                                    QTime::fromMSecsSinceStartOfDay(int(secs[size_t(i)] % 86400) * 1000));
                result = EventCatalogue::LogoutResult(out.addSecs(-rng.range(600, 36000)), out);
            } else if (kind < 85) {
                const bool house = kind < 70;
                if (house) {
                    const House& h = m_houses[size_t(rng.range(0, int(m_houses.size()) - 1))];
                    houseId = h.id;
                    item = kind < 60 ? EventCatalogue::HouseContactViewed : EventCatalogue::HouseAddressViewed;
                    // The code is rebuilt from the Id instead of being stored in the record. This
                    // works because the rule no longer changes once the houses are written.
                    result = EventCatalogue::HouseViewedResult(h.id, code(m_houseRule, h.id));
                } else {
                    const Client& c = m_clients[size_t(rng.range(0, int(m_clients.size()) - 1))];
                    clientId = c.id;
                    item = EventCatalogue::ClientContactViewed;
                    result = EventCatalogue::ClientViewedResult(c.id, code(m_clientRule, c.id));
                }
            } else if (kind < 95) {
                const House& h = m_houses[size_t(rng.range(0, int(m_houses.size()) - 1))];
                houseId = h.id;
                item = EventCatalogue::HouseModified;
                result = EventCatalogue::HouseModifiedResult(h.id, code(m_houseRule, h.id));
                // The new price is the house's own, but at least 10, which also covers houses
                // without a sale price. The old price is 1 to 9 higher.
                const double fund = std::max(10.0, std::round(h.fund));
                details = quoteChange(QStringLiteral("售价(万元)"), QString::number(fund + rng.range(1, 9)),
                                      QString::number(fund));
            } else {
                const Client& c = m_clients[size_t(rng.range(0, int(m_clients.size()) - 1))];
                clientId = c.id;
                item = EventCatalogue::ClientModified;
                result = EventCatalogue::ClientModifiedResult(c.id, code(m_clientRule, c.id));
                details = quoteChange(QStringLiteral("地段"), rng.pick(list(32)), rng.pick(list(32)));
            }
            ins.add(who);
            ins.add(stampSecs(secs[size_t(i)]));
            ins.add(item);
            ins.add(result);
            ins.add(details);
            // 0 where the event does not concern a house; the client column follows the same rule.
            ins.add(houseId);
            ins.add(clientId);
        });
    }

    TDatabase& m_db;
    BenchGenerator::Sizes m_sizes;
    quint32 m_seed;
    BenchGenerator::Options m_opt;
    QDate m_today, m_start;
    int m_batch;
    Vocabulary m_v;
    // The choices by option key; m_rawLists has the same keys with the unparsed text.
    QHash<int, QStringList> m_lists;
    QHash<int, QString> m_rawLists;
    QStringList m_operators, m_districts, m_types;
    QList<int> m_shops;
    QHash<QString, QList<int>> m_brokerShops;
    // Places by district. A district without places gives its estates an empty place.
    QHash<QString, QStringList> m_places;
    QString m_city, m_rentUnit, m_areaUnit;
    TSN m_houseRule, m_clientRule;
    // Complete before the first house is drawn and not changed afterwards, since houses and
    // clients hold indexes into it.
    std::vector<Estate> m_estates;
    std::vector<House> m_houses;
    std::vector<Client> m_clients;
    QList<BenchGenerator::TableFill> m_out;
};
}  // namespace

// Splits the totals over the house and client tables, the odd row going to the houses: 7 visits
// become 4 and 3. One record in ten is watched, rounded down. The number of events is not set here
// and keeps its default.
BenchGenerator::Sizes BenchGenerator::Sizes::Totals(int houses, int clients, int visits, int deals, int changes)
{
    Sizes s;
    s.houses = houses;
    s.clients = clients;
    s.houseVisits = visits - visits / 2;
    s.clientVisits = visits / 2;
    s.deals = deals;
    s.houseChanges = changes - changes / 2;
    s.clientChanges = changes / 2;
    s.houseWatches = houses / 10;
    s.clientWatches = clients / 10;
    return s;
}

// Runs in the calling thread, and exceptions pass through to the caller. As the tables are
// committed one by one, those finished before a failure stay filled.
QList<BenchGenerator::TableFill> BenchGenerator::Fill(TDatabase& db, const Sizes& sizes, quint32 seed,
                                                      const Options& options)
{
    Filler f(db, sizes, seed, options);
    return f.run();
}
