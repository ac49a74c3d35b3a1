// Writes every word of the npm Persian cspell trie to stdout, one a line.
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { importTrie, iteratorTrieWords } from 'cspell-trie-lib';

const require = createRequire(import.meta.url);
// The package exports only its cspell settings file; the trie sits beside it.
const triePath = join(dirname(require.resolve('@cspell/dict-fa-ir/cspell-ext.json')), 'fa-IR.trie.gz');
const text = gunzipSync(readFileSync(triePath)).toString('utf8');
const root = importTrie(text.split('\n'));
const out = [];
for (const word of iteratorTrieWords(root)) out.push(word);
process.stdout.write(out.join('\n') + '\n');
