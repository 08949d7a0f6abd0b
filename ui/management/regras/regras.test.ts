import { describe, expect, it, vi } from 'vitest';

// The orders entry brings its screens along; the rules here never reach the backend.
vi.mock('../../core/backend', () => ({ backend: {} }));

import { MODELOS_MENSAGEM, TERMOS_PADRAO } from '../../orders';
import { alturaParte, escalaGrafico, larguraBarra, mostraRotulo, nomeBarra } from './grafico';
import { escolherAvisos, type Aviso } from './avisos';
import { idadePendencia, juntarPendencias } from './pendencias';
import { lerResumo, formatarDias } from './resumo';
import { mensagensDaLoja, mensagensParaGravar, termosParaGravar, validarLoja } from './loja';
import { erroDoPeriodo } from './periodo';

const NBSP = '\u00a0';

describe('lerResumo', () => {
  it('reads numeric text as numbers, anything else as 0, and non-lists as empty', () => {
    const r = lerResumo({ total_geral: '1234.5', lucro_geral: null, entregues: 'x', por_dia: {}, servicos: [{ nome: 'Tela', quantas: '3', valor: 90 }] });
    expect([r.total_geral, r.lucro_geral, r.entregues, r.balcao_vendas]).toEqual([1234.5, 0, 0, 0]);
    expect(r.por_dia).toEqual([]);
    expect(r.servicos).toEqual([{ nome: 'Tela', quantas: 3, valor: 90, lucro: 0 }]);
    expect(lerResumo(null).tecnicos).toEqual([]);
  });

  it.each([
    [3, '3 dias'],
    [3.46, '3,5 dias'],
    [0, '0 dias'],
  ])('prazo %s → %s', (n, texto) => expect(formatarDias(n)).toBe(texto));
});

describe('gráfico por dia', () => {
  const dias = (n: number) => Array.from({ length: n }, (_, i) => i);
  it.each([
    [8, [0, 1, 2, 3, 4, 5, 6, 7]],
    [9, [0, 2, 4, 6, 8]],
    [20, [0, 3, 6, 9, 12, 15, 18]],
  ])('with %s entries labels go on bars %j', (n, rotulados) => {
    expect(dias(n).filter((i) => mostraRotulo(i, n))).toEqual(rotulados);
  });

  it.each([
    ['nothing for 0', 0, 200, 0],
    ['nothing for a negative amount', -30, 200, 0],
    ['0.5 % still shows at 1.5 %', 1, 200, 1.5],
    ['a share of the scale', 50, 200, 25],
    ['the largest fills the plot', 200, 200, 100],
  ])('height: %s', (_, valor, escala, altura) => expect(alturaParte(valor, escala)).toBe(altura));

  it('scales by the largest day total, never below 1', () => {
    expect(escalaGrafico([{ dia: '2025-03-01', valor: 100, balcao: 50 }, { dia: '2025-03-02', valor: 120, balcao: 0 }])).toBe(150);
    expect(escalaGrafico([{ dia: '2025-03-01', valor: 0.2, balcao: 0 }])).toBe(1);
    expect(escalaGrafico([])).toBe(1);
  });

  it('names a bar with its split only when the period has counter amounts', () => {
    const d = { dia: '2025-03-07', valor: 100, balcao: 20 };
    expect(nomeBarra(d, false)).toBe(`07/03: R$${NBSP}120,00`);
    expect(nomeBarra(d, true)).toBe(`07/03: R$${NBSP}120,00, sendo R$${NBSP}100,00 em serviço e R$${NBSP}20,00 no balcão`);
  });

  it('sizes top-list bars on the largest count, or on 1', () => {
    const linhas = [{ quantas: 4 }, { quantas: 1 }];
    expect([larguraBarra(4, linhas), larguraBarra(1, linhas)]).toEqual([100, 25]);
    expect(larguraBarra(0, [{ quantas: 0 }])).toBe(0);
  });
});

describe('a receber', () => {
  const agora = new Date('2025-03-31T15:00:00Z');
  const horasAtras = (h: number) => new Date(agora.getTime() - h * 3_600_000).toISOString();
  it.each([
    [1, 'hoje', false],
    [25, 'há 1 dia', false],
    [29 * 24, 'há 29 dias', false],
    [30 * 24, 'há 30 dias', true],
    [-5, 'hoje', false],
  ])('%s h ago reads %s', (h, texto, antiga) => {
    expect(idadePendencia(horasAtras(h), agora)).toEqual({ texto, antiga });
  });

  it('merges orders and sales oldest first, with their fallbacks', () => {
    const linhas = juntarPendencias(
      [{ id: 'o1', numero: 7, valor_total: '150.00', data_entrega: '2025-03-10T12:00:00Z', forma_pagamento: null, cliente: null, aparelho: { marca: 'Moto', modelo: 'G8' } }],
      [
        { id: 'v1', numero: 3, total: 20, criado_em: '2025-03-12T12:00:00Z', forma_pagamento: 'pix', cliente: null },
        { id: 'v2', numero: 2, total: 30, criado_em: '2025-03-01T12:00:00Z', forma_pagamento: null, cliente: { nome: 'Ana' } },
      ],
    );
    expect(linhas.map((l) => [l.id, l.quem, l.detalhe, l.valor])).toEqual([
      ['v2', 'Ana', 'Venda de balcão', 30],
      ['o1', '—', 'Moto G8', 150],
      ['v1', 'Consumidor', 'Venda de balcão', 20],
    ]);
  });
});

describe('escolherAvisos', () => {
  const aviso = (numero: number, tipo: Aviso['tipo'], horasParado: number, telefone = '11988887777'): Aviso => ({
    ordemId: `o${numero}`,
    numero,
    tipo,
    desde: '2025-03-01T12:00:00Z',
    horasParado,
    tokenPublico: null,
    cliente: { nome: 'Ana', telefone },
    aparelho: { marca: 'Moto', modelo: 'G8' },
    valorTotal: 150,
    garantiaDias: 90,
  });
  const loja = { nome: 'Loja & Cia' };

  it('keeps ready ones from 2 h and quotes from 24 h, the longest first', () => {
    const escolhidos = escolherAvisos(
      [aviso(1, 'pronto', 1.99), aviso(2, 'pronto', 2), aviso(3, 'orcamento', 23.99), aviso(4, 'orcamento', 24), aviso(5, 'pronto', 168)],
      loja,
    );
    expect(escolhidos.map((e) => [e.aviso.numero, e.rotulo, e.lembrete])).toEqual([
      [5, 'Parado na prateleira', true],
      [4, 'Orçamento aguardando', false],
      [2, 'Pronto', false],
    ]);
  });

  it('writes the reminder after a week, the ready text before, and no link for a short phone', () => {
    const [lembrete, pronto, semTelefone] = escolherAvisos([aviso(1, 'pronto', 200), aviso(2, 'pronto', 5), aviso(3, 'pronto', 3, '988887777')], loja);
    expect(decodeURIComponent(lembrete?.link ?? '')).toContain('aguardando retirada aqui na Loja & Cia');
    expect(decodeURIComponent(pronto?.link ?? '')).toContain('Moto G8 da ordem 2 está pronto');
    expect(semTelefone?.link).toBeNull();
  });

  it('uses the store text when it is not blank', () => {
    const [a] = escolherAvisos([aviso(1, 'pronto', 5)], { nome: 'X', msg_pronto: 'Oi {cliente}, nº {numero}' });
    expect(decodeURIComponent(a?.link ?? '')).toContain('Oi Ana, nº 1');
  });
});

describe('regras de gravação da loja', () => {
  const recebido = MODELOS_MENSAGEM.find((m) => m.coluna === 'msg_recebido')?.padrao ?? '';
  const base = { nome: '  Loja Boa ', telefone: '(11) 98888-7777', cnpj: '', endereco: '  ', exigirEntrada: false };
  it.each([
    ['short name', { nome: ' a ' }, { erros: { nome: 'Informe o nome da loja' } }],
    ['short phone', { telefone: '(11) 9888' }, { erros: { telefone: 'Telefone incompleto' } }],
    ['partial CNPJ', { cnpj: '12.345' }, { erros: { cnpj: 'CNPJ incompleto' } }],
    ['digits, nulls and trims', {}, { dados: { nome: 'Loja Boa', telefone: '11988887777', cnpj: null, endereco: null, exigir_entrada: false } }],
    [
      'a full CNPJ as digits',
      { cnpj: '12.345.678/0001-90', endereco: ' Rua A, 1 ', exigirEntrada: true },
      { dados: { nome: 'Loja Boa', telefone: '11988887777', cnpj: '12345678000190', endereco: 'Rua A, 1', exigir_entrada: true } },
    ],
  ])('%s', (_, mudanca, esperado) => expect(validarLoja({ ...base, ...mudanca })).toEqual(esperado));

  it('stores a message equal to its default, or empty, as null and any other trimmed', () => {
    const textos = mensagensDaLoja({ msg_pronto: 'Pronto!' });
    expect(textos.msg_recebido).toBe(recebido);
    textos.msg_recebido = `\n${recebido}  \n`;
    textos.msg_pronto = '\n\nPronto, {cliente}!\n';
    textos.msg_lembrete = '   ';
    const gravar = mensagensParaGravar(textos);
    expect([gravar.msg_recebido, gravar.msg_pronto, gravar.msg_lembrete, gravar.msg_aprovado]).toEqual([null, 'Pronto, {cliente}!', null, null]);
  });

  it.each([
    ['default terms', `${TERMOS_PADRAO}\n`, null],
    ['cleared terms', '', null],
    ['own terms', ' Garantia de {garantia} dias. ', 'Garantia de {garantia} dias.'],
  ])('%s', (_, texto, gravado) => expect(termosParaGravar(texto)).toBe(gravado));
});

describe('erroDoPeriodo', () => {
  it.each([
    ['personalizado', '2025-03-10', '2025-03-01', 'A data inicial é depois da data final.'],
    ['personalizado', '2025-03-01', '2025-03-01', null],
    ['personalizado', '2025-03-10', '', null],
    ['mes', '2025-03-10', '2025-03-01', null],
  ] as const)('%s %s..%s', (escolha, inicial, final, erro) => expect(erroDoPeriodo(escolha, inicial, final)).toBe(erro));
});
