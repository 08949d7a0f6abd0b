import { describe, expect, it } from 'vitest';
import { termoDaBusca } from './busca';

describe('termoDaBusca', () => {
  it.each([
    ['  capa  ', 'capa'],
    ['capa (azul), 100%', 'capa  azul   100'],
    ['a\\b', 'a b'],
    ['x', ''],
    [' ( x ) ', ''],
    ['', ''],
  ])('"%s" → "%s"', (texto, termo) => expect(termoDaBusca(texto)).toBe(termo));
});
