import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, it } from 'vitest';
import { csvClientes, csvOrdens } from './exportacoes';

interface Celula {
  tipo: string;
  valor: string | null;
  texto: string;
}

/** The first sheet of a flat OpenDocument spreadsheet: each cell's type, number and text. */
function lerFods(xml: string): Celula[][] {
  const decodificar = (t: string) =>
    t.replace(/&apos;/g, "'").replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  return [...xml.matchAll(/<table:table-row[^>]*>([\s\S]*?)<\/table:table-row>/g)].map(([, linha]) =>
    // An empty cell is self-closing, and a run of them one cell with a repeat count.
    [...linha!.matchAll(/<table:table-cell([^>]*?)(?:\/>|>([\s\S]*?)<\/table:table-cell>)/g)].flatMap(([, atributos, corpo]) => {
      const celula = {
        tipo: /office:value-type="([^"]*)"/.exec(atributos!)?.[1] ?? '',
        valor: /office:value="([^"]*)"/.exec(atributos!)?.[1] ?? null,
        texto: [...(corpo ?? '').matchAll(/<text:p>([\s\S]*?)<\/text:p>/g)].map(([, p]) => decodificar(p!)).join('\n'),
      };
      return Array<Celula>(Number(/table:number-columns-repeated="(\d+)"/.exec(atributos!)?.[1] ?? 1)).fill(celula);
    }),
  );
}

it('LibreOffice opens the exports as they are: accents, columns, a note of two lines, money as numbers, "=1+1" as text', () => {
  const pasta = mkdtempSync(join(tmpdir(), 'kelvora-planilha-'));
  writeFileSync(
    join(pasta, 'clientes.csv'),
    csvClientes([
      { nome: 'João Araújo', telefone: '11988887777', cpf: null, endereco: 'Av. São João, 10', observacao: 'troca; tela\nvolta sexta', criado_em: '2026-03-02T12:00:00Z' },
      { nome: 'Bia', telefone: '1133334444', cpf: null, endereco: null, observacao: '=1+1', criado_em: '2026-03-02T12:00:00Z' },
    ]),
  );
  writeFileSync(
    join(pasta, 'ordens.csv'),
    csvOrdens([
      {
        numero: 1, status: 'entregue', defeito_relatado: 'não liga', laudo_tecnico: null, acessorios: null, valor_servico: 1234.5,
        valor_pecas: 0, desconto: -50, valor_total: 1184.5, forma_pagamento: 'dinheiro', pago: true, garantia_dias: 90,
        data_entrada: '2026-03-02T12:00:00Z', data_previsao: null, data_entrega: null, cliente: null, aparelho: null, tecnico: null,
      },
    ]),
  );
  // Its own profile folder: a user's profile is neither needed nor touched.
  execFileSync(
    'soffice',
    ['--headless', '--infilter=CSV:59,34,76,1,,1046', '--convert-to', 'fods', '--outdir', pasta, join(pasta, 'clientes.csv'), join(pasta, 'ordens.csv')],
    { env: { ...process.env, HOME: pasta }, stdio: 'ignore', timeout: 120_000 },
  );

  const clientes = lerFods(readFileSync(join(pasta, 'clientes.fods'), 'utf8'));
  expect(clientes[0]!.map((c) => c.texto)).toEqual(['Nome', 'Telefone', 'CPF', 'Endereço', 'Observação', 'Cliente desde']);
  expect(clientes[1]!.slice(0, 5).map((c) => c.texto)).toEqual(['João Araújo', '(11) 98888-7777', '', 'Av. São João, 10', 'troca; tela\nvolta sexta']);
  // Text, not a computed 2: the quote the export puts in front stays with it.
  expect(clientes[2]![4]).toEqual({ tipo: 'string', valor: null, texto: "'=1+1" });

  const ordens = lerFods(readFileSync(join(pasta, 'ordens.fods'), 'utf8'));
  const coluna = (titulo: string) => ordens[1]![ordens[0]!.findIndex((c) => c.texto === titulo)]!;
  expect([coluna('Serviços'), coluna('Desconto'), coluna('Total')].map((c) => [c.tipo, c.valor])).toEqual([
    ['float', '1234.5'],
    ['float', '-50'],
    ['float', '1184.5'],
  ]);
  expect(coluna('Status').texto).toBe('Entregue');
}, 120_000);
