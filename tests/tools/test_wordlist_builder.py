"""The word-list builder's rules on small sources of our own, shaped like the real ones."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "wordlists"))

import build  # noqa: E402

ZWNJ = "\u200c"


def sources(**families):
    raw = {family: [] for family in build.FAMILIES}
    for family, words in families.items():
        raw[family] = list(words)
    return build.Sources(raw)


# Nouns that GN and LK both list with a plural, so the tiers and the record test take them.
NOUNS = ["پنجره", "ستاره", "کتابی", "دریچه", "انگور", "مسکوت"]


def noun_forms(words):
    return [form for w in words for form in (w, w + "ها", w + "ان")]


class ZeroWidthNonJoinerSpellings(unittest.TestCase):
    def setUp(self):
        self.sources = sources(
            GN=noun_forms(NOUNS) + ["بن" + ZWNJ + "بست", "دست" + ZWNJ + "کم", "آتش" + ZWNJ + "بس"],
            FW=["بن" + ZWNJ + "بست", "دست" + ZWNJ + "کم", "پنجره", "ستاره"],
            LK=noun_forms(NOUNS) + ["پاک" + ZWNJ + "کن"],
            TS=["پاک" + ZWNJ + "کن", "ستاره"],
            OS=["ستاره", "پنجره"],
        )
        self.accepted, _, self.stats = build.build_accepted(self.sources, [])

    def test_two_families_writing_a_word_with_zwnj_make_its_joined_spelling_a_guess(self):
        for word in ("بنبست", "دستکم", "پاککن"):
            self.assertIn(word, self.accepted)
        self.assertEqual(self.stats["joined"], 3)

    def test_a_zwnj_spelling_of_one_family_is_not_enough(self):
        self.assertNotIn("آتشبس", self.accepted)

    def test_no_accepted_word_holds_a_zwnj(self):
        self.assertFalse(any(ZWNJ in w for w in self.accepted))


class ProperNamePossessives(unittest.TestCase):
    def setUp(self):
        names = ["ژاپن", "اردن", "مسکو"]
        forms = [n + end for n in names for end in ("", "م", "ت", "ش", "ها")]
        self.sources = sources(GN=forms + noun_forms(NOUNS), LK=forms + noun_forms(NOUNS))
        self.accepted, _, self.stats = build.build_accepted(self.sources, [], frozenset(names))

    def test_the_possessives_of_names_are_dropped(self):
        for word in ("ژاپنم", "ژاپنت", "ژاپنش", "اردنم", "اردنش"):
            self.assertNotIn(word, self.accepted)

    def test_a_word_of_its_own_that_looks_like_one_stays(self):
        # مسکوت (kept quiet) takes a plural of its own: it is no possessive of مسکو.
        self.assertIn("مسکوت", self.accepted)
        self.assertNotIn("مسکوش", self.accepted)
        self.assertNotIn("مسکوت", self.stats["name possessives"])

    def test_without_names_the_possessives_are_words_of_two_families(self):
        accepted, _, _ = build.build_accepted(self.sources, [])
        self.assertIn("ژاپنم", accepted)


class RecordList(unittest.TestCase):
    def setUp(self):
        frequent = ["ستاره", "انگور", "پنجره", "دریچه", "پاریس"]  # OS rank order
        self.sources = sources(
            GN=noun_forms(NOUNS + ["پاریس"]),
            LK=noun_forms(NOUNS + ["پاریس"]),
            TS=["مسکوت", "ستاره"],
            OS=["و", "در"] + frequent,
        )
        _, core, _ = build.build_accepted(self.sources, [])
        self.record = build.build_record(self.sources, core, {"دریچه"}, frozenset({"پاریس"}))

    def test_holds_only_ranked_words_most_frequent_first(self):
        # مسکوت is known to the OCR list only: no frequency, so not common enough. The stop
        # list takes دریچه, the names پاریس.
        self.assertEqual(self.record, ["ستاره", "انگور", "پنجره"])

    def test_every_word_has_a_rank_and_ranks_rise(self):
        ranks = [self.sources.os_rank[w] for w in self.record]
        self.assertEqual(ranks, sorted(ranks))


if __name__ == "__main__":
    unittest.main()
