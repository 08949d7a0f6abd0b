import { backend } from '../../core/backend';
import { dados } from '../../core/erros';
import { emLotes, LOTE_IMPORTACAO, type Candidato } from '../regras/importacao';
import { lojaAtual } from '../../core/loja';

/**
 * Which of these phones the store already holds under its one-phone rule (a phone marked as shared
 * does not block another customer). Asks only about the file's phones, 200 at a time.
 */
export async function telefonesNaLoja(telefones: readonly string[]): Promise<Set<string>> {
  const achados = new Set<string>();
  for (const lote of emLotes(telefones, LOTE_IMPORTACAO)) {
    const linhas = await dados(
      backend.from('clientes').select('telefone').in('telefone', lote).eq('telefone_compartilhado', false),
    );
    for (const l of linhas) achados.add(l.telefone);
  }
  return achados;
}

/** Inserts the ready rows in batches of 200, one after the other; a refused batch stops the rest. */
export async function importarClientes(prontos: readonly Candidato[]): Promise<number> {
  const tenant_id = await lojaAtual();
  for (const lote of emLotes(prontos)) {
    await dados(
      backend.from('clientes').insert(
        lote.map(({ nome, telefone, cpf, endereco, observacao }) => ({ tenant_id, nome, telefone, cpf, endereco, observacao })),
      ),
    );
  }
  return prontos.length;
}
