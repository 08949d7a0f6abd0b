import { describe, expect, it } from 'vitest';
import { decidirGuarda, type Guarda } from './guardas';

const sessao = {} as never;
const usuario = {} as never;
const estados = {
  carregando: { carregando: true, sessao, usuario },
  'com-loja': { carregando: false, sessao, usuario },
  'sem-loja': { carregando: false, sessao, usuario: null },
  'sem-sessao': { carregando: false, sessao: null, usuario: null },
} as const;

describe('guards', () => {
  it.each<[Guarda, keyof typeof estados, string]>([
    ['conta', 'carregando', 'carregando'],
    ['conta', 'com-loja', '/painel'],
    ['conta', 'sem-loja', '/criar-loja'],
    ['conta', 'sem-sessao', 'mostrar'],
    ['criar-loja', 'carregando', 'carregando'],
    ['criar-loja', 'com-loja', '/painel'],
    ['criar-loja', 'sem-loja', 'mostrar'],
    ['criar-loja', 'sem-sessao', '/entrar'],
    ['principal', 'carregando', 'carregando'],
    ['principal', 'com-loja', 'mostrar'],
    ['principal', 'sem-loja', '/criar-loja'],
    ['principal', 'sem-sessao', '/entrar'],
  ])('%s guard, %s → %s', (guarda, estado, esperado) => expect(decidirGuarda(guarda, estados[estado])).toBe(esperado));
});
