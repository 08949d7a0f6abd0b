import { useState } from 'react';
import { formatarTelefone } from '../../core/formatacao';
import type { ClienteEncontrado } from '../api/clientes';
import { Dialogo } from '../kit';
import { ofereceRenomear } from '../regras/novaOs';

interface Props {
  candidatos: ClienteEncontrado[];
  nomeDigitado: string;
  onFechar: () => void;
  onMesmaPessoa: (cliente: ClienteEncontrado) => void;
  onRenomear: (cliente: ClienteEncontrado, nome: string) => Promise<void>;
  onOutraPessoa: () => void;
}

function Opcao({ titulo, detalhe, onClick, disabled }: { titulo: string; detalhe: string; onClick: () => void; disabled?: boolean }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="flex w-full flex-col items-start rounded-md border border-borda px-3 py-2 text-left hover:border-acento hover:bg-acento-fraco disabled:opacity-40"
    >
      <span className="font-medium text-texto">{titulo}</span>
      <span className="text-sm text-texto-fraco">{detalhe}</span>
    </button>
  );
}

/** "Esse telefone já tem dono": the same person, the same person under a corrected name, or someone else. */
export function DialogoDono({ candidatos, nomeDigitado, onFechar, onMesmaPessoa, onRenomear, onOutraPessoa }: Props) {
  const [ocupado, setOcupado] = useState(false);
  const nome = nomeDigitado.trim();
  const primeiro = candidatos[0];

  return (
    <Dialogo aberto titulo="Esse telefone já tem dono" onFechar={onFechar}>
      <div className="flex flex-col gap-3">
        {candidatos.length === 1 && primeiro ? (
          <p className="text-sm">
            <strong>{primeiro.nome}</strong> já está cadastrado com o telefone {formatarTelefone(primeiro.telefone)}. É a mesma
            pessoa?
          </p>
        ) : (
          <p className="text-sm">
            {candidatos.length} clientes usam o telefone {formatarTelefone(primeiro?.telefone ?? '')}. Qual deles está no
            balcão?
          </p>
        )}
        {candidatos.map((c) => (
          <div key={c.id} className="flex flex-col gap-2">
            <Opcao
              titulo={`É ${c.nome}`}
              detalhe="Usa o cadastro que já existe e o histórico continua no mesmo lugar"
              onClick={() => onMesmaPessoa(c)}
              disabled={ocupado}
            />
            {ofereceRenomear(nome, c.nome) && (
              <Opcao
                titulo={`É a mesma pessoa, mas o nome certo é ${nome}`}
                detalhe={`Corrige o cadastro de ${c.nome} e segue com ele`}
                disabled={ocupado}
                onClick={() => {
                  setOcupado(true);
                  void onRenomear(c, nome).finally(() => setOcupado(false));
                }}
              />
            )}
          </div>
        ))}
        <Opcao
          titulo={nome ? `É outra pessoa: ${nome}` : 'É outra pessoa'}
          detalhe="Cria um cliente novo com o mesmo telefone — comum entre familiares"
          onClick={onOutraPessoa}
          disabled={ocupado}
        />
      </div>
    </Dialogo>
  );
}
